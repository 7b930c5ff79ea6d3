#pragma once

#include "LobbyPlayFixture.h"

#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/RecordedSound.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace content::test {

/// The game played by script and heard through OpenAL Soft's loopback mix.
class ListeningPlay : public LobbyPlay {
protected:
    /// The sound of `script` played. Every script ends the game's session, and the output with
    /// it, so each gets an output of its own.
    engine::test::RecordedSound Listen(const std::string& script) {
        heard_.Clear();
        auto output = engine::OpenAlOutput::OpenLoopback(engine().log(), heard_.Sink());
        EXPECT_NE(output, nullptr);
        engine().SetAudioOutput(std::move(output));
        Play(script);
        return heard_;
    }

    engine::test::RecordedSound heard_;
};

} // namespace content::test
