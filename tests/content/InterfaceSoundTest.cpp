// The interface heard through OpenAL Soft's loopback mix: a click on a button press, the coin
// alone (no click) on a press that pays, and a click in the pause menu while the game is
// paused and the scene silenced.

#include "ListeningPlay.h"

#include "engine/audio/RecordedSound.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace content::test {
namespace {

class InterfaceSoundPlay : public ListeningPlay {
protected:
    void SetUp() override {
        ListeningPlay::SetUp();
        Launch({{"SL", 1},
                {"LoadingFlag1", 1},
                {"FirstRun", 3},
                {"Car0", 3},
                {"CarID", 0},
                {"Coins", 20000}});
        Listen("frames 2\n");
    }

    // The click's knock at 1.9 kHz; the coin's second, longer note at 1318.5 Hz.
    static double Click(const engine::test::RecordedSound& s) { return s.LevelAt(1900.0); }
    static double Coin(const engine::test::RecordedSound& s) { return s.LevelAt(1318.5); }
};

constexpr const char* kShowroom = "Canvas/Pages/Garage/Showroom/SelectButtons/";

TEST_F(InterfaceSoundPlay, APressClicksAndAPressThatPaysChimesInstead) {
    const engine::test::RecordedSound quiet = Listen("frames 12\n");
    const engine::test::RecordedSound pressed =
        Listen(std::string("press ") + kShowroom + "NextCar\nframes 12\n");
    EXPECT_GT(Click(pressed), 10.0 * Click(quiet) + 1e-5) << "the click of the press";
    EXPECT_LT(Coin(pressed), 2.0 * Coin(quiet) + 1e-5) << "nothing was paid";

    // Car 1 costs 10000 of the 20000 coins.
    const engine::test::RecordedSound bought =
        Listen(std::string("press ") + kShowroom + "Buy\nexpect pref Coins = 10000\nframes 12\n");
    EXPECT_GT(Coin(bought), 10.0 * Coin(quiet) + 1e-5) << "the coin of the buy";
    EXPECT_LT(Click(bought), 0.3 * Click(pressed)) << "no click on top of the coin";
}

TEST_F(InterfaceSoundPlay, ThePauseMenuClicksWhileTheSceneIsSilenced) {
    // Until the level has settled (a few seconds), the pause menu does not pause.
    Listen("load 1\nwait 4\npress Canvas/PauseButton\nframes 3\n");
    const engine::test::RecordedSound paused = Listen("frames 12\n");
    EXPECT_LT(paused.Rms(), 1e-4) << "the paused scene is silent";
    const engine::test::RecordedSound pressed =
        Listen("press Canvas/PauseMenu/Controls/Option1\nframes 12\n");
    EXPECT_GT(Click(pressed), 10.0 * Click(paused) + 1e-5) << "the pause menu's button is heard";
}

} // namespace
} // namespace content::test
