// The cameras of the driving scenes played through the playtest driver: stepping through every
// camera of each scene by the button's command and by the key, looking around in the cockpit by
// dragging the screen, photo mode's free camera, and the cockpit placement saved in one visit
// and found again after a restart of the game.

#include "LobbyPlayFixture.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/CarFPSCamera.h"

#include <gtest/gtest.h>

#include <string>

namespace content::test {
namespace {

/// The lobby's player, past the first visit, driving the first car.
class CameraPlay : public LobbyPlay {
protected:
    void LaunchPlayer() {
        Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    }
};

TEST_F(CameraPlay, EveryDrivingSceneStepsThroughItsCamerasAndRound) {
    for (const char* scene : {"1", "3", "4"}) {
        SCOPED_TRACE(std::string("scene ") + scene);
        LaunchPlayer();
        Play(std::string("load ") + scene + R"tour(
frames 2
expect camera ChaseCamera
expect active Canvas/CameraButtons/PhotoMode true
expect active Canvas/CameraButtons/CockpitSettings false
camera next
expect camera SimpleCamera
camera next
expect camera MyForCamera
camera next
expect camera FpsCamera
expect active Canvas/CameraButtons/PhotoMode false
expect active Canvas/CameraButtons/CockpitSettings true
camera next
expect camera ChaseCamera
expect active Canvas/CameraButtons/PhotoMode true
key c
expect camera SimpleCamera
press Canvas/CameraButtons/SwitchCamera
expect camera MyForCamera
)tour");
        // The cockpit camera rides in the car, at its driver's eye.
        const engine::GameObject* car = engine().FindWithTag("Player");
        const engine::GameObject* eye = engine().FindByPath(car->name() + "/DriverEye");
        ASSERT_NE(eye, nullptr);
        const engine::GameObject* cockpit = engine().FindWithTag("FPS_camera", true);
        EXPECT_TRUE(cockpit->transform().IsChildOf(eye->transform()));
    }
}

TEST_F(CameraPlay, TheCameraCommandsSayWhatIsWrong) {
    LaunchPlayer();
    EXPECT_EQ(Run("frames 2\ncamera next\n"), app::kExitScriptError);
    EXPECT_NE(errors.find("cannot switch the camera: no camera switch in scene 0 \"Garage\""),
              std::string::npos)
        << errors;
    EXPECT_EQ(Run("load 1\nframes 2\nexpect camera FpsCamera\n"), app::kExitFailedExpect);
    EXPECT_NE(errors.find("expected the camera \"FpsCamera\", found \"ChaseCamera\""),
              std::string::npos)
        << errors;
}

// In the cockpit a drag on the empty screen turns the view; with another camera current the
// same drag leaves the cockpit alone.
TEST_F(CameraPlay, DraggingTheScreenLooksAroundInTheCockpitOnly) {
    LaunchPlayer();
    Play("load 1\nframes 2\ndrag Canvas/DragArea 200 0\nframes 5\n");
    const auto* rig = engine().FindObjectOfType<game::CarFPSCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_FLOAT_EQ(rig->orbitX(), 0.0f);

    Play(R"tour(
camera next
camera next
camera next
expect camera FpsCamera
drag Canvas/DragArea 200 -100
frames 30
)tour");
    EXPECT_FLOAT_EQ(rig->orbitX(), 20.0f);
    EXPECT_FLOAT_EQ(rig->orbitY(), 10.0f);
    EXPECT_NEAR(rig->orbitXSmoothed(), 20.0f, 0.01f);
    const engine::GameObject* car = engine().FindWithTag("Player");
    const engine::GameObject* view = engine().FindWithTag("FPS_camera");
    const engine::Quaternion relative =
        car->transform().rotation().Inverse() * view->transform().rotation();
    const float turned = engine::Mathf::DeltaAngle(0.0f, relative.EulerAngles().y);
    EXPECT_NEAR(turned, 20.0f, 1.0f);
}

TEST_F(CameraPlay, PhotoModeShowsTheFreeCameraAndGivesTheSceneBack) {
    LaunchPlayer();
    Play(R"tour(
load 1
frames 2
camera next
press Canvas/CameraButtons/PhotoMode
expect camera PhotoCamera
expect active PhotoCanvas/PhotoPanel true
expect active PhotoCanvas/PhotoPanel/Shutter true
drag PhotoCanvas/PhotoPanel/OrbitArea 300 0
frames 2
press PhotoCanvas/PhotoPanel/ClosePhoto
expect camera ChaseCamera
expect active PhotoCanvas/PhotoPanel false
expect active Canvas/CameraButtons/SwitchCamera true
camera next
expect camera SimpleCamera
)tour");
}

// The placement is saved for the car when the settings close, and the next game that drives
// that car puts the cockpit camera there. While the settings are open the cleared interface
// under them (the switch button at 1770, 670) takes no press.
TEST_F(CameraPlay, PlacementSavedInOneVisitIsAppliedAfterARestart) {
    LaunchPlayer();
    Play(R"tour(
load 1
frames 2
camera next
camera next
camera next
press Canvas/CameraButtons/CockpitSettings
click 1770 670
expect camera FpsCamera
slide PhotoCanvas/FpsSettings/Panel/Height 0.25
slide PhotoCanvas/FpsSettings/Panel/Forward -0.5
slide PhotoCanvas/FpsSettings/Panel/Fov 90
press PhotoCanvas/FpsSettings/Panel/Close
expect pref 0visotaCAMERA = 0.25
expect pref 0viletCAMERA = -0.5
expect pref 0shirinaCAMERA = 0.0
expect pref 0fovCAMERA = 90.0
expect pref 1visotaCAMERA = absent
load Garage
)tour");

    Launch();
    Play("load 1\nframes 2\n");
    const engine::GameObject* placement = engine().FindWithTag("FPS_cameraPIVOT");
    ASSERT_NE(placement, nullptr);
    EXPECT_TRUE(
        engine::Vector3::ApproxEqual(placement->transform().localPosition(), {0.0f, 0.25f, -0.5f}));
    const engine::GameObject* view = engine().FindWithTag("FPS_camera");
    EXPECT_FLOAT_EQ(view->GetComponent<engine::Camera>()->fieldOfView(), 90.0f);
}

} // namespace
} // namespace content::test
