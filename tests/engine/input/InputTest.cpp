/*
 * Checks when key presses, taps and axis values become visible to code running inside a frame. The
 * fixture adds a probe whose update writes "down" and "held" to the journal, between the "frame N"
 * marks, so comparing the whole journal shows both what was seen and in which frame.
 */
#include "engine/input/Input.h"

#include "engine/EngineFixture.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace engine {
namespace {

using test::Journal;
using test::Probe;

class InputTest : public test::EngineTest {
protected:
    InputTest() {
        // Writes what the frame step sees of the space key: "down", "held" or nothing.
        Probe* probe = Add(Make("Reader"), "Reader", [this](Probe& p) {
            p.onUpdate = [this](Probe&) {
                const Input& input = engine.input();
                if (input.GetKeyDown("space")) {
                    journal.push_back("down");
                }
                if (input.GetKey("space")) {
                    journal.push_back("held");
                }
            };
        });
        // Detaches the probe from the journal and drops what set-up wrote, so that the expected
        // lists hold just the frame marks and the reader's own words.
        probe->journal = nullptr;
        journal.clear();
    }
};

TEST_F(InputTest, KeyIsDownOnlyInTheFrameItWasPressed) {
    engine.input().PressKey("space");
    RunFrames(2);
    engine.input().PressKey("space"); // still held: not down again
    RunFrames(1);
    engine.input().ReleaseKey("space");
    RunFrames(1);
    EXPECT_EQ(journal, (Journal{"frame 1", "down", "held", "frame 2", "held", "frame 3", "held",
                                "frame 4"}));
}

TEST_F(InputTest, KeyPressedAtTheInputPointIsDownInThatFrame) {
    RunFrames(1);
    // Queued and not called directly, so the tap happens within the next frame. Frame 2 must still
    // see it as both down and held, though the release belongs to the same frame.
    engine.QueueInput([this] { engine.input().TapKey("space"); });
    RunFrames(2);
    EXPECT_EQ(journal, (Journal{"frame 1", "frame 2", "down", "held", "frame 3"}))
        << "a tap is released at the end of its frame";
    EXPECT_FALSE(engine.input().GetKey("space"));
    EXPECT_FALSE(engine.input().GetKeyDown("Space")) << "key names are exact";
}

TEST_F(InputTest, AxesReadWhatWasSet) {
    Input& input = engine.input();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    input.SetAxis("Horizontal", -0.5f);
    input.SetAxis("Vertical", 1.0f);
    RunFrames(1);
    EXPECT_EQ(input.GetAxis("Horizontal"), -0.5f) << "axes hold across frames";
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
    // NaN reads as 0 and does not keep the 1 set before.
    input.SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);

    input.SetPrimaryPointer(true);
    RunFrames(1);
    EXPECT_TRUE(input.GetPrimaryPointer());
}

} // namespace
} // namespace engine
