// The pause menu of the free ride scene played through the playtest driver: pausing during
// the warm-up leaves the game running, pausing later freezes it, an option reaches the car,
// the exit from the frozen overlay lands in the lobby with time running, and the level chooser
// in the overlay reloads the scene into an open level.

#include "LobbyPlayFixture.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <string>

namespace content::test {
namespace {

using PauseMenuPlay = LobbyPlay;

TEST_F(PauseMenuPlay, PauseInTheFreeRideThenExitToTheLobby) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    Play(R"tour(
load 1
frames 2
expect pref ControllType = 0
expect pref FType = 0
expect pref GasType = 0
expect active Canvas/GasDefault true
expect active Canvas/GasAnalog false
press Canvas/PauseButton
expect active Canvas/PauseMenu true
expect active Canvas/PauseMenu/Controls/Option0/Mark true
expect active Canvas/PauseMenu/Controls/Option1/Mark false
expect active Canvas/PauseButton false
)tour");
    // Still warming up: the overlay is open but the game runs on.
    EXPECT_EQ(engine().time().timeScale(), 1.0f);

    Play(R"tour(
press Canvas/PauseMenu/Resume
expect active Canvas/PauseMenu false
expect active Canvas/PauseButton true
wait 3.5
press Canvas/PauseButton
expect active Canvas/PauseMenu true
press Canvas/PauseMenu/Physics/Option1
expect pref FType = 1
expect active Canvas/PauseMenu/Physics/Option1/Mark true
expect active Canvas/PauseMenu/Physics/Option0/Mark false
)tour");
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<kit::vehicle::VehicleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->preset(), kit::vehicle::HandlingPreset::Raw);

    Play(R"tour(
press Canvas/PauseMenu/Exit
expect active Canvas/Loading true
frames 2
expect scene Garage
expect scene 0
)tour");
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(PauseMenuPlay, TheOverlaysLevelChooserReloadsTheSceneIntoAnOpenLevel) {
    Launch({{"SL", 1},
            {"LoadingFlag1", 1},
            {"FirstRun", 3},
            {"Car0", 3},
            {"CarID", 0},
            {"SuccessLevels", 2},
            {"language", 1}});
    const std::string chooser = "Canvas/PauseMenu/LevelChooser";
    std::string script = R"tour(
load 1
frames 2
wait 3.5
press Canvas/PauseButton
expect active Canvas/PauseMenu/Levels/Caption/EN true
expect active Canvas/PauseMenu/Levels/Caption/RU false
expect active Canvas/PauseMenu/LevelChooser false
press Canvas/PauseMenu/Levels
frames 1
expect active Canvas/PauseMenu/LevelChooser true
)tour";
    // Levels 0 and 1 are passed, level 2 is the next one: those three are open.
    for (int level = 0; level < 5; ++level) {
        const std::string card = chooser + "/Items/Level" + std::to_string(level);
        script += "expect active " + card + "/Lock " + (level <= 2 ? "false" : "true") + "\n";
        script += "expect active " + card + "/Star " + (level < 2 ? "true" : "false") + "\n";
    }
    // A locked level does nothing, and neither the back button nor the chooser resumes time.
    script += "press " + chooser + "/Items/Level3\npress " + chooser + "/Play\nframes 1\n";
    script += "expect pref LevelID = absent\nexpect active Canvas/Loading false\n";
    script += "press " + chooser + "/Back\nexpect active " + chooser + " false\n";
    Play(script);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);

    Play("press Canvas/PauseMenu/Levels\npress " + chooser + "/Items/Level2\npress " + chooser +
         "/Play\nexpect pref LevelID = 2\nexpect active Canvas/Loading true\n"
         "expect active Canvas/PauseMenu false\n");
    EXPECT_EQ(engine().time().timeScale(), 1.0f) << "the chooser resumes before the reload";
    Play(R"tour(
frames 2
expect scene 1
expect active FreeRide/Levels/Level2 true
expect active FreeRide/Levels/Level0 false
expect active Canvas/PauseMenu false
expect active Canvas/Loading false
)tour");
}

TEST_F(PauseMenuPlay, RankedRunsHaveNoLevelChooser) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    Play("load 3\nframes 2\n");
    EXPECT_EQ(engine().FindByPath("Canvas/PauseMenu/Levels"), nullptr);
    EXPECT_NE(engine().FindByPath("Canvas/PauseMenu/Retry"), nullptr);
}

} // namespace
} // namespace content::test
