// The chosen car driven in the free ride scene through the playtest driver: held throttle moves
// it forward on its wheels, and the chase camera keeps it in view; a game controller drives in
// the scheme picked in the pause menu.

#include "LobbyPlayFixture.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/SmoothFollow.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <string>

namespace content::test {
namespace {

class DrivePlay : public LobbyPlay {
protected:
    void LaunchWithStarterCar() {
        Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    }

    /// The "up" key held for `seconds`: a tap is down for one frame, so one tap per frame.
    static std::string HoldUp(float seconds) {
        std::string script;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            script += "key up\n";
        }
        return script;
    }
};

TEST_F(DrivePlay, HeldThrottleDrivesTheCarForwardOnTheGround) {
    LaunchWithStarterCar();
    Play("load 1\nwait 1\n");
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<kit::vehicle::VehicleController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(controller->wheelCount(), 4);
    // Settled on its wheels where it appeared: no bounce, no sinking through the ground.
    EXPECT_TRUE(controller->grounded());
    const engine::Vector3 start = car->transform().position();
    EXPECT_NEAR(start.y, 0.0f, 0.05f);
    const engine::Vector3 heading = car->transform().forward();

    Play(HoldUp(3.0f));

    const engine::Vector3 end = car->transform().position();
    EXPECT_GT(engine::Vector3::Dot(end - start, heading), 5.0f);
    EXPECT_NEAR(end.y, start.y, 0.1f);
    EXPECT_TRUE(controller->grounded());
    EXPECT_GT(controller->speedKmh(), 10.0f);

    // The chase camera has the car and sits behind and above it.
    auto* chase = engine().FindObjectOfType<game::SmoothFollow>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(chase->target.Get(), &car->transform());
    const engine::Vector3 toCamera = chase->transform().position() - end;
    EXPECT_LT(engine::Vector3::Dot(toCamera, heading), 0.0f);
    EXPECT_GT(toCamera.y, 1.0f);
}

TEST_F(DrivePlay, HoldingTheOnScreenThrottleDrivesTheCarAndReleasingItLetsGo) {
    LaunchWithStarterCar();
    Play("load 1\nwait 4\n"); // past the pause menu's fade, as a player would be
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    const engine::Vector3 start = car->transform().position();
    const engine::Vector3 heading = car->transform().forward();

    auto* controller = car->GetComponent<kit::vehicle::VehicleController>();
    ASSERT_NE(controller, nullptr);
    Play("pointer down Canvas/GasDefault\nwait 3\npointer up Canvas/GasDefault\n");
    const engine::Vector3 moved = car->transform().position();
    EXPECT_GT(engine::Vector3::Dot(moved - start, heading), 5.0f);
    const float released = controller->speedKmh();
    EXPECT_GT(released, 10.0f);

    // Off the throttle the car coasts and slows down.
    Play("wait 3\n");
    EXPECT_LT(controller->speedKmh(), released - 2.0f);
}

TEST_F(DrivePlay, AGameControllerDrivesInTheSchemePickedInThePauseMenu) {
    LaunchWithStarterCar();
    Play(R"tour(
load 1
wait 4
press Canvas/PauseButton
press Canvas/PauseMenu/Controls/Option2
press Canvas/PauseMenu/Resume
expect pref ControllType = 2
)tour");
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* controls = car->GetComponent<kit::vehicle::OnScreenControls>();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->scheme(), kit::vehicle::ControlScheme::Tilt) << "switched at once";
    const engine::Vector3 start = car->transform().position();
    const engine::Vector3 heading = car->transform().forward();
    const engine::Vector3 right = car->transform().right();

    Play("axis pad-throttle 1\naxis pad-steer 0.4\nwait 2\n");
    const engine::Vector3 moved = car->transform().position() - start;
    EXPECT_GT(engine::Vector3::Dot(moved, heading), 5.0f);
    EXPECT_GT(engine::Vector3::Dot(moved, right), 1.0f) << "steered to the right";
}

} // namespace
} // namespace content::test
