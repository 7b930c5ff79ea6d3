// The pause menu of the free ride scene played through the playtest driver: pausing during
// the warm-up leaves the game running, pausing later freezes it, an option reaches the car,
// and the exit from the frozen overlay lands in the lobby with time running.

#include "LobbyPlayFixture.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace content::test
