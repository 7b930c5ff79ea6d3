#include "game/hud/CockpitInterior.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "kit/TagsAndLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace game::test {
namespace {

// A cockpit with its two needles and its wheel, a chase camera that is the main camera, and a
// cockpit camera, off.
class CockpitInteriorTest : public ::testing::Test {
protected:
    CockpitInteriorTest() {
        engine::GameObject* holder = engine.CreateObject("Cockpit");
        cockpit = holder->AddComponent<CockpitInterior>();
        engine::GameObject* inside = engine.CreateObject("Interior", &holder->transform());
        inside->SetActive(false);
        cockpit->interior = inside;
        cockpit->speedNeedle = &engine.CreateObject("Speed", &inside->transform())->transform();
        cockpit->revNeedle = &engine.CreateObject("Rev", &inside->transform())->transform();
        cockpit->steeringWheel = &engine.CreateObject("Wheel", &inside->transform())->transform();

        engine::GameObject* chaseObject = engine.CreateObject("Chase");
        chaseObject->SetTag(std::string(engine::Camera::kMainCameraTag));
        chase = chaseObject->AddComponent<engine::Camera>();
        fpsObject = engine.CreateObject("FPS");
        fpsObject->SetTag(std::string(kit::tag::kFpsCamera));
        fps = engine.CreateObject("Lens", &fpsObject->transform())->AddComponent<engine::Camera>();
        fps->SetEnabled(false);
    }

    // Clockwise from straight up, as the driver (looking along +z) sees it, in degrees.
    static float Clockwise(const engine::Transform* pointer) {
        const engine::Vector3 up = pointer->localRotation() * engine::Vector3::Up;
        return std::atan2(up.x, up.y) * engine::Mathf::Rad2Deg;
    }

    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    engine::Engine engine{{.echoLog = false}};
    CockpitInterior* cockpit = nullptr;
    engine::Camera* chase = nullptr;
    engine::GameObject* fpsObject = nullptr;
    engine::Camera* fps = nullptr;
};

TEST_F(CockpitInteriorTest, NeedlesSweepTheirDialsAndTheWheelTurnsWithTheLock) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float speed, rpm, steer;
        float speedNeedle, revNeedle, wheel; // clockwise from up; ±180 is straight down
    };
    // Dials of 260 km/h and 8000 rpm sweep 270 degrees from lower left to lower right.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, -135.0f, -135.0f, 0.0f},
        {130.0f, 4000.0f, 0.5f, 0.0f, 0.0f, 112.5f},
        {260.0f, 8000.0f, 1.0f, 135.0f, 135.0f, -135.0f}, // full right lock: 225 clockwise
        {65.0f, 6000.0f, -1.0f, -67.5f, 67.5f, 135.0f},   // full left lock: 225 anticlockwise
        {900.0f, 1e9f, 3.0f, 135.0f, 135.0f, -135.0f},    // held at the tops and at full lock
        {-40.0f, -100.0f, -3.0f, -135.0f, -135.0f, 135.0f},
        {nan, inf, nan, -135.0f, -135.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " km/h, " + std::to_string(c.rpm) + " rpm, steer " +
                     std::to_string(c.steer));
        cockpit->Show(c.speed, c.rpm, c.steer);
        EXPECT_NEAR(Clockwise(cockpit->speedNeedle.Get()), c.speedNeedle, 0.05f);
        EXPECT_NEAR(Clockwise(cockpit->revNeedle.Get()), c.revNeedle, 0.05f);
        EXPECT_NEAR(Clockwise(cockpit->steeringWheel.Get()), c.wheel, 0.05f);
    }
}

TEST_F(CockpitInteriorTest, ShownOnlyWhileTheCockpitCameraIsTheMainCamera) {
    Frame();
    EXPECT_FALSE(cockpit->shown()) << "under the chase camera";

    // Both on: the chase camera, tagged as the main one, is still what the frame shows.
    fps->SetEnabled(true);
    Frame();
    EXPECT_FALSE(cockpit->shown());

    // The switcher turns the chase camera off: the lens under the tagged object is the main one.
    chase->SetEnabled(false);
    Frame();
    EXPECT_TRUE(cockpit->shown());

    // An untagged camera that becomes the main one hides the cockpit again.
    fpsObject->SetTag("Untagged");
    Frame();
    EXPECT_FALSE(cockpit->shown());
    fpsObject->SetTag(std::string(kit::tag::kFpsCamera));
    Frame();
    EXPECT_TRUE(cockpit->shown());
    fps->SetEnabled(false);
    chase->SetEnabled(true);
    Frame();
    EXPECT_FALSE(cockpit->shown());
}

} // namespace
} // namespace game::test
