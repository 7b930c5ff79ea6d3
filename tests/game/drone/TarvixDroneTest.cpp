/*
 * Checks a drone flown by on-screen buttons and a drag panel, and the manager that shows and hides
 * it. Pointer events reach the buttons through UiInput, the drone sums the held ones into a
 * direction, and the physics steps turn that into velocity; a drag on the panel turns the body
 * instead. The flight tests therefore send input first, run the engine, and then read the body.
 * The manager test builds its own engine, since it must start with no manager at all.
 */
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiInput.h"
#include "game/drone/tarvix/DragPanel.h"
#include "game/drone/tarvix/DroneController.h"
#include "game/drone/tarvix/DroneManager.h"
#include "game/drone/tarvix/UIButton.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace Tarvix::Drone {
namespace {

// The module's drone with its six buttons and its drag panel, its body without drag or gravity.
class TarvixDroneTest : public ::testing::Test {
protected:
    TarvixDroneTest() {
        engine::GameObject* drone = engine.CreateObject("Drone");
        body = drone->AddComponent<engine::Rigidbody>();
        // Without gravity, only the buttons' push and the flight's own damping change the
        // velocity.
        body->SetUseGravity(false);
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        drone->AddComponent<engine::SphereCollider>();
        flight = drone->AddComponent<DroneController>();
        flight->rb = body;
        flight->_dragPanel = engine.CreateObject("Look")->AddComponent<DragPanel>();
        // The slots follow the order of the enum below, right before left, because its values
        // index the buttons array. Changing one order means changing the other.
        engine::Ref<UIButton>* slots[] = {&flight->_forwardButton, &flight->_backButton,
                                          &flight->_rightButton,   &flight->_leftButton,
                                          &flight->_upButton,      &flight->_downButton};
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i] = engine.CreateObject("Button")->AddComponent<UIButton>();
            *slots[i] = buttons[i];
        }
    }

    enum { kForward, kBack, kRight, kLeft, kUp, kDown };

    // With down false this sends a press and then a release, so the button ends released even if
    // it was not held before.
    void Press(int button, bool down) {
        engine::UiInput::PointerDown(buttons[static_cast<std::size_t>(button)]->gameObject());
        if (!down) {
            engine::UiInput::PointerUp(buttons[static_cast<std::size_t>(button)]->gameObject());
        }
    }

    engine::Engine engine{{.echoLog = false}};
    engine::Rigidbody* body = nullptr;
    DroneController* flight = nullptr;
    std::array<UIButton*, 6> buttons{};
};

// Opposite buttons cancel and mixed ones are normalised, so forward with right gives about (0.71,
// 0, 0.71) and is no faster than forward alone.
TEST_F(TarvixDroneTest, HeldButtonsPushAtOneRateWhateverTheirMix) {
    const struct {
        std::vector<int> held;
        engine::Vector3 push;
    } cases[] = {
        {{kForward}, {0.0f, 0.0f, 1.0f}},
        {{kForward, kBack}, {0.0f, 0.0f, 0.0f}},
        {{kUp, kDown, kLeft, kRight}, {0.0f, 0.0f, 0.0f}},
        {{kForward, kRight}, engine::Vector3{1.0f, 0.0f, 1.0f}.Normalized()},
        {{kLeft, kUp, kBack}, engine::Vector3{-1.0f, 1.0f, -1.0f}.Normalized()},
    };
    for (const auto& c : cases) {
        // Held buttons carry over from the case before, so they are let go first.
        for (UIButton* button : buttons) {
            engine::UiInput::PointerUp(button->gameObject());
        }
        for (const int held : c.held) {
            Press(held, true);
        }
        const engine::Vector3 push = flight->HeldDirection();
        // Also catches a zero sum normalised into NaN, since a comparison with NaN is false and
        // fails the check.
        EXPECT_LT(engine::Vector3::Distance(push, c.push), 1e-5f) << c.held.size() << " held";
    }
}

TEST_F(TarvixDroneTest, HoldingForwardSettlesAtNineAndReleasingLosesATenthEachStep) {
    Press(kForward, true);
    // The gap to 9 shrinks by a tenth each step and is below 0.001 after 87 steps; three seconds
    // hold about 150 steps of 0.02 s.
    engine.RunFor(3.0f);
    EXPECT_NEAR(body->velocity().z, 9.0f, 1e-3f);
    Press(kForward, false);
    engine.RunFor(0.05f);
    // Solves 9 x 0.9^n for the number of steps n: 7.29 left means two steps.
    const float steps = std::log(body->velocity().z / 9.0f) / std::log(0.9f);
    EXPECT_GE(steps, 0.99f);
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    // Turned to face right, forward pushes along the world's x.
    body->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Clears the speed left along z, so what follows comes from the turned push alone.
    body->SetVelocity(engine::Vector3::Zero);
    Press(kForward, true);
    engine.RunFor(3.0f);
    EXPECT_NEAR(body->velocity().x, 9.0f, 1e-3f);
}

TEST_F(TarvixDroneTest, ADragTurnsTheViewOnceAndTheDriftIsTaken) {
    DragPanel& panel = *flight->_dragPanel;
    panel.OnDrag({{0.0f, 0.0f}, {10.0f, 0.0f}, 0});
    // A second event before the frame replaces the first.
    panel.OnDrag({{0.0f, 0.0f}, {-50.0f, 0.0f}, 0});
    // Long enough for several steps. A drag that was not used up would turn the body again on each
    // of them and overshoot 30 degrees.
    engine.RunFor(0.1f);
    // The panel's delta is cleared once it has been applied. The turn is 0.6 degrees per unit: 50
    // gives 30, whereas adding both events, 10 - 50, would give 24.
    EXPECT_EQ(panel.dragDelta, engine::Vector2::Zero);
    // Dragged left by 50: turned right by 30 degrees, once.
    EXPECT_NEAR(body->rotation().EulerAngles().y, 30.0f, 0.01f);
    // Dragging up tilts the view down.
    panel.OnDrag({{0.0f, 0.0f}, {0.0f, 10.0f}, 0});
    engine.RunFor(0.1f);
    const engine::Vector3 angles = body->rotation().EulerAngles();
    EXPECT_NEAR(angles.x, 6.0f, 0.01f);
    // The body is already yawed by 30 degrees, so tilting it about the world's x instead of its
    // own would bring in roll.
    EXPECT_NEAR(angles.z, 0.0f, 0.01f);
}

TEST_F(TarvixDroneTest, AButtonTintsItsImageWhileHeldKeepingItsAlpha) {
    UIButton& button = *buttons[kUp];
    auto* image = button.gameObject().AddComponent<engine::Image>();
    // The alpha of 0.5 differs from the 1 in both button colours, which shows whose alpha survives
    // the fade.
    image->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    button._image = image;
    button._normalColor = {0.0f, 0.0f, 0.0f, 1.0f};
    button._pressedColor = {1.0f, 0.5f, 0.0f, 1.0f};
    Press(kUp, true);
    // The pressed state changes with the event itself; only the colour needs frames to follow.
    EXPECT_TRUE(button.isPressed());
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_GT(image->color().r, 0.1f);
    EXPECT_LT(image->color().r, 0.9f) << "a fade, not a jump";
    engine.RunFor(0.1f);
    EXPECT_FLOAT_EQ(image->color().r, 1.0f);
    EXPECT_FLOAT_EQ(image->color().g, 0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    Press(kUp, false);
    EXPECT_FALSE(button.isPressed());
    engine.RunFor(0.2f);
    EXPECT_FLOAT_EQ(image->color().r, 0.0f);
}

TEST(TarvixDroneManagerTest, TheLastManagerCreatedShowsAndHidesItsDrone) {
    engine::Engine engine{{.echoLog = false}};
    // With no manager created yet, the call must log a message and return.
    DroneManager::Enable(engine, engine::Vector3::Zero);
    EXPECT_TRUE(engine.log().Contains("no drone manager"));

    std::array<engine::GameObject*, 2> drones{};
    std::array<DroneManager*, 2> managers{};
    for (std::size_t i = 0; i < 2; ++i) {
        managers[i] = engine.CreateObject("Manager")->AddComponent<DroneManager>();
        drones[i] = engine.CreateObject("Drone");
        drones[i]->SetActive(false);
        managers[i]->_drone = drones[i];
        managers[i]->_canvas = engine.CreateObject("Canvas");
        managers[i]->_canvas->SetActive(false);
        managers[i]->_camera = engine.CreateObject("Camera")->AddComponent<engine::Camera>();
    }
    // The second manager has replaced the first, so the static Enable and Disable act on its drone
    // and canvas alone.
    EXPECT_EQ(DroneManager::instance(engine), managers[1]);
    DroneManager::Enable(engine, {1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(drones[0]->activeSelf());
    EXPECT_TRUE(drones[1]->activeSelf());
    EXPECT_TRUE(managers[1]->_canvas->activeSelf());
    EXPECT_EQ(drones[1]->transform().position(), (engine::Vector3{1.0f, 2.0f, 3.0f}));
    DroneManager::Disable(engine);
    EXPECT_FALSE(drones[1]->activeSelf());
    EXPECT_FALSE(managers[1]->_canvas->activeSelf());
    // Unlike the static calls, this works on the manager it is called on, even one that is no
    // longer current.
    managers[0]->SetFoV(35.0f);
    EXPECT_FLOAT_EQ(managers[0]->_camera->fieldOfView(), 35.0f);
}

} // namespace
} // namespace Tarvix::Drone
