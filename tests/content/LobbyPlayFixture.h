#pragma once

#include "app/Driver.h"
#include "app/Game.h"
#include "app/Script.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Culture.h"
#include "game/ads/ManagerForAds.h"
#include "kit/ads/AdSdk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace content::test {

/// The real lobby played through the playtest driver, with a store of the test's own and
/// English number formatting ("6,200 $").
///
/// Each `Launch` is a start of the game process: the ad SDK and the ad manager's statics start
/// fresh, as they would in a new process.
class LobbyPlay : public ::testing::Test {
protected:
    struct Pref {
        std::string key;
        std::int32_t value;
    };

    void SetUp() override {
        culture_ = engine::CurrentCulture();
        engine::SetCurrentCulture(engine::Culture::English());
        dir_ = std::filesystem::temp_directory_path() /
               ("serpentine-lobby-screen-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }

    void TearDown() override {
        game_.reset();
        std::filesystem::remove_all(dir_);
        engine::SetCurrentCulture(culture_);
    }

    /// Starts the game on the test's store, with `prefs` saved before it boots (a player's
    /// store as an earlier session, or bad data, left it). Ends any game started before.
    app::Game& Launch(std::initializer_list<Pref> prefs = {}) {
        game_.reset();
        game_ = std::make_unique<app::Game>(app::Game::Options{.dataDir = dir_, .echoLog = false});
        for (const Pref& pref : prefs) {
            game_->engine().prefs().SetInt(pref.key, pref.value);
        }
        return *game_;
    }

    /// Plays a script on the game last launched (booting it the first time); returns the exit
    /// status and keeps the error output in `errors`.
    int Run(std::string_view text) {
        const app::ParseResult parsed = app::ParseScript(text, "lobby.tour");
        EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
        std::ostringstream out;
        std::ostringstream err;
        const int status = app::RunScript(*game_, parsed.script, out, err);
        errors = err.str();
        return status;
    }

    /// Plays a script that must finish with every expectation met.
    void Play(std::string_view text) { EXPECT_EQ(Run(text), app::kExitFinished) << errors; }

    engine::Engine& engine() { return game_->engine(); }

    std::string errors;

private:
    engine::Culture culture_;
    std::filesystem::path dir_;
    std::unique_ptr<app::Game> game_;
};

} // namespace content::test
