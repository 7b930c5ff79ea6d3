// Launching the driving modes from the lobby, played through the playtest driver the way a
// player does it: the ranked-run menu and its traffic sliders, the level chooser on the level
// strip's cards, the rank badges, the free ride's level roots and traffic slider, and quitting.

#include "content/LobbyPlayFixture.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "kit/traffic/TrafficSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr const char* kMenu = "Canvas/Pages/Play/RankedMenu";
// Cards are named "Level" plus the level's number from 0, so the tests build a card's path by
// appending to this one.
constexpr const char* kCards = "Canvas/Pages/Play/Levels/Items";

/// The lobby of a fresh game process: the ranked traffic amount starts at 0, as it does when
/// the game starts.
class ModeLaunchPlay : public content::test::LobbyPlay {
protected:
    // The amount is asked of the engine of the game last launched, so a test must call Launch
    // first.
    std::int32_t Amount() { return game::ChangeTrafficRank::AmountTraffic(engine()); }

    // Answers -1 when the scene has no traffic system, so that case can't pass for a system with 0
    // vehicles.
    int Vehicles() {
        auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>(true);
        return traffic != nullptr ? traffic->vehicleCount() : -1;
    }
};

// Summer and winter have a slider each but share one amount. Summer is set to 30 and then winter
// to 12, so the summer run gets 12 although its own label still reads 30.
TEST_F(ModeLaunchPlay, TheSliderMovedLastSetsTheTrafficOfTheNextRunSummerOrWinter) {
    Launch();
    Play(std::string(R"tour(
press Canvas/Menu/Play
press Canvas/Pages/Play/Ranked
expect active )tour") +
         kMenu + R"tour( true
expect active Canvas/Pages/Play/Levels false
slide Canvas/Pages/Play/RankedMenu/Summer/Slider 30
expect text Canvas/Pages/Play/RankedMenu/Summer/Count = "30"
slide Canvas/Pages/Play/RankedMenu/Winter/Slider 12
expect text Canvas/Pages/Play/RankedMenu/Winter/Count = "12"
expect text Canvas/Pages/Play/RankedMenu/Summer/Count = "30"
press Canvas/Pages/Play/RankedMenu/Summer/Start
frames 1
expect scene 3
)tour");
    // The script waits one frame after Start because the scene changes on the frame after the
    // press.
    EXPECT_EQ(Amount(), 12);

    // Back in the lobby the sliders show their scene values; the amount stays, and the winter
    // run gets it too.
    Play(R"tour(
load Garage
press Canvas/Menu/Play
press Canvas/Pages/Play/Ranked
expect text Canvas/Pages/Play/RankedMenu/Winter/Count = "0"
press Canvas/Pages/Play/RankedMenu/Winter/Start
frames 1
expect scene 4
)tour");
    // The reloaded lobby showed "0" beside the winter slider, yet the amount is still 12: only
    // moving a slider writes it, not showing it.
    EXPECT_EQ(Amount(), 12);
}

// The amount is not carried over from another test, because each Launch counts as a new process
// and starts it at 0.
TEST_F(ModeLaunchPlay, ARunStartedWithoutMovingASliderHasNoTraffic) {
    Launch();
    Play(R"tour(
press Canvas/Menu/Play
press Canvas/Pages/Play/Ranked
press Canvas/Pages/Play/RankedMenu/Summer/Start
frames 1
expect scene 3
)tour");
    EXPECT_EQ(Amount(), 0);
}

TEST_F(ModeLaunchPlay, BackClosesTheRankedMenuAndBringsTheLevelStripBack) {
    Launch();
    Play(R"tour(
press Canvas/Menu/Play
press Canvas/Pages/Play/Ranked
press Canvas/Pages/Play/RankedMenu/Back
expect active Canvas/Pages/Play/RankedMenu false
expect active Canvas/Pages/Play/Levels true
)tour");
}

TEST_F(ModeLaunchPlay, LevelChooserOpensPassedLevelsAndTheNextAndLaunchesAnOpenOne) {
    // With 2 levels passed, cards 0 and 1 carry a star, card 2 is open without one, and cards 3
    // and 4 are locked.
    Launch({{"SuccessLevels", 2}});
    std::string script = "press Canvas/Menu/Play\n";
    for (int level = 0; level < 5; ++level) {
        const std::string card = std::string(kCards) + "/Level" + std::to_string(level);
        script += "expect active " + card + "/Lock " + (level > 2 ? "true" : "false") + "\n";
        script += "expect active " + card + "/Star " + (level < 2 ? "true" : "false") + "\n";
    }
    // Level 3 is locked: play does nothing.
    script += std::string("press ") + kCards + "/Level3\n";
    // The frame is run before the scene is checked so that a launch wrongly begun would have time
    // to show. The absent "LevelID" proves that the locked card was not saved as the choice
    // either.
    script += "press Canvas/Pages/Play/Levels/Play\nframes 1\nexpect scene 0\n";
    script += "expect pref LevelID = absent\nexpect active Canvas/Loading false\n";
    // Level 2 is the next one to pass: it launches in the level scene.
    script += std::string("press ") + kCards + "/Level2\n";
    script += "press Canvas/Pages/Play/Levels/Play\n";
    // The saved level and the loading screen are checked before the frame runs, while the lobby is
    // still the current scene.
    script += "expect pref LevelID = 2\nexpect active Canvas/Loading true\nframes 1\n";
    // Level0's root is checked too, since the level scene must show the chosen level in place of
    // the first and not beside it.
    script += "expect scene 1\nexpect active FreeRide/Levels/Level2 true\n";
    script += "expect active FreeRide/Levels/Level0 false\n";
    Play(script);
}

TEST_F(ModeLaunchPlay, EveryLevelIsOpenAndMarkedOncePassed) {
    // Five passed levels put cards 0 to 4 below the count, so none of them is locked and all five
    // have a star.
    Launch({{"SuccessLevels", 5}});
    std::string script = "press Canvas/Menu/Play\n";
    for (int level = 0; level < 5; ++level) {
        const std::string card = std::string(kCards) + "/Level" + std::to_string(level);
        script += "expect active " + card + "/Lock false\nexpect active " + card + "/Star true\n";
    }
    Play(script);
}

TEST_F(ModeLaunchPlay, ACarNotOwnedCannotBeDrivenIntoALevel) {
    // Three passed levels leave Level1 open, so the lock can't be what stops the launch. Car 1 is
    // selected but no "Car1" entry is stored, and that alone must keep the player in the lobby
    // with no level saved.
    Launch({{"SuccessLevels", 3}, {"CarID", 1}});
    Play(std::string(R"tour(
press Canvas/Menu/Play
press )tour") +
         kCards + R"tour(/Level1
press Canvas/Pages/Play/Levels/Play
frames 1
expect scene 0
expect pref LevelID = absent
)tour");
}

TEST_F(ModeLaunchPlay, RankBadgesFollowTheRating) {
    struct Case {
        std::int32_t rating;
        const char* rank;
        bool red;
        bool yellow;
    };
    // The ratings sit on both sides of the two badge limits: 399 gives rank 3 with no badge, 400
    // gives 4 and the red one, 799 gives 7 with red still alone, and 800 gives 8 and adds the
    // yellow. The rank is the rating divided by 100, rounded down.
    for (const Case& c : {Case{399, "3", false, false}, Case{400, "4", true, false},
                          Case{799, "7", true, false}, Case{800, "8", true, true}}) {
        // The store carries over between cases, so "CurrentRank" may still hold the last case's
        // rank. The check passes only if the lobby works it out again from the new rating.
        Launch({{"CurrentELO", c.rating}});
        Play(std::string("press Canvas/Menu/Play\n") + "expect pref CurrentRank = " + c.rank +
             "\nexpect text Canvas/Pages/Play/Rank/Level = \"" + c.rank + "\"\n" +
             "expect active Canvas/Pages/Play/Rank/Red " + (c.red ? "true" : "false") + "\n" +
             "expect active Canvas/Pages/Play/Rank/Yellow " + (c.yellow ? "true" : "false") + "\n");
    }
}

TEST_F(ModeLaunchPlay, AFirstStartCreatesTheRating) {
    // Both values must be in the store before the play page is first opened, which is why they are
    // checked ahead of the press.
    Launch();
    Play(R"tour(
expect pref CurrentELO = 0
expect pref CurrentRank = 0
press Canvas/Menu/Play
expect text Canvas/Pages/Play/Rank/Level = "0"
expect active Canvas/Pages/Play/Rank/Red false
)tour");
}

TEST_F(ModeLaunchPlay, FreeRideTrafficStartsAtThirtyAndApplyReloadsTheSceneWithTheNewAmount) {
    Launch();
    Play(R"tour(
press Canvas/Pages/Garage/Showroom/MainMenu/Drive
wait 0.5
expect scene FreeRide
expect active Canvas/TrafficPanel false
press Canvas/Traffic
expect text Canvas/TrafficPanel/Count = "30"
slide Canvas/TrafficPanel/Slider 12
expect text Canvas/TrafficPanel/Count = "12"
)tour");
    // The slider already reads 12, but the running scene keeps its 30 vehicles: moving it changes
    // the label alone until Apply is pressed.
    EXPECT_EQ(Vehicles(), 30);
    Play(R"tour(
press Canvas/TrafficPanel/Apply
expect pref trafficCount = 12
frames 1
expect scene 1
expect active Canvas/TrafficPanel false
expect text Canvas/TrafficPanel/Count = "12"
)tour");
    // Apply saves the amount at once and the scene reloads a frame later. The new scene takes both
    // the label and the number of vehicles from the saved value.
    EXPECT_EQ(Vehicles(), 12);
}

TEST_F(ModeLaunchPlay, StoredTrafficOutsideTheSliderIsLimitedByIt) {
    struct Case {
        std::int32_t stored;
        int vehicles;
    };
    // The stored values lie beyond each end of the slider: 100000 comes down to 100 and -3 comes
    // up to 0.
    for (const Case& c : {Case{100000, 100}, Case{-3, 0}}) {
        Launch({{"trafficCount", c.stored}});
        Play("load 1\nexpect text Canvas/TrafficPanel/Count = \"" + std::to_string(c.vehicles) +
             "\"\n");
        // The label and the vehicles are checked separately, as a limit applied to the text alone
        // would still let the stored number reach the traffic.
        EXPECT_EQ(Vehicles(), c.vehicles) << c.stored;
    }
}

TEST_F(ModeLaunchPlay, HostileLevelIdsLeaveTheSceneRunning) {
    // Past the last level: the last one is shown.
    Launch({{"LevelID", 99}});
    Play(R"tour(
load 1
expect active FreeRide/Levels/Level9 true
expect active FreeRide/Levels/Level0 false
)tour");
    // Negative: no level is shown, an error line says why, and the scene keeps running.
    Launch({{"LevelID", -5}});
    // Level0 and Level9 are both checked so that a negative number moved to either end of the
    // range would be caught. The ten frames and the button press then show that the scene still
    // runs and takes input.
    Play(R"tour(
load 1
expect log "LevelLoader: no level -5 (LevelID)"
frames 10
expect scene 1
expect active FreeRide/Levels/Level0 false
expect active FreeRide/Levels/Level9 false
press Canvas/Traffic
expect active Canvas/TrafficPanel true
)tour");
}

TEST_F(ModeLaunchPlay, TheFreeRideTargetGoesOnceTheFirstLevelIsPassed) {
    Launch();
    // With no "SuccessLevels" stored nothing counts as passed, so the target is shown; a count of
    // 1 is enough to remove it.
    Play("load 1\nexpect active FreeRide/Levels/Level0/Target true\n");
    Launch({{"SuccessLevels", 1}});
    Play("load 1\nexpect active FreeRide/Levels/Level0/Target false\n");
}

TEST_F(ModeLaunchPlay, TheFreeRideGarageButtonGoesBackToTheLobby) {
    // The loading screen must be up on the press itself, and the lobby follows one frame later.
    Launch();
    Play(R"tour(
load 1
press Canvas/Garage
expect active Canvas/Loading true
frames 1
expect scene Garage
)tour");
}

TEST_F(ModeLaunchPlay, QuitEndsTheRunInOrder) {
    Launch();
    // The last line is there to be skipped: "Coins" was set to 77, so expecting 1 would fail if it
    // ran. A finished status therefore proves that the script stopped at the quit.
    const int status = Run(R"tour(
press Canvas/Menu/Settings
set-pref Coins int 77
press Canvas/Pages/Settings/Quit
expect pref Coins = 1
)tour");
    EXPECT_EQ(status, app::kExitFinished) << errors;
    EXPECT_NE(errors.find("the game quit; the script stops here"), std::string::npos) << errors;
    EXPECT_FALSE(engine().prefs().HasPendingChanges()) << "the store is flushed on the way out";

    // The next game of this process starts without the request.
    Launch();
    Play("frames 2\n");
}

} // namespace
