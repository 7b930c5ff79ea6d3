/*
 * Tests how touch controls and gamepad sticks end up as named axis values. The fixture builds a
 * joystick, a hold button and a touch pad in one engine; tests feed them pointer events or set
 * device axes, run a frame so the controls report, and read the result through InputAxes. The dead
 * zone function is tested by itself, without an engine.
 */
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "kit/input/HoldButton.h"
#include "kit/input/InputAxes.h"
#include "kit/input/TouchPad.h"
#include "kit/input/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kit::input {
namespace {

// The length of the stick's vector counts, not each component, and what lies beyond the zone is
// stretched back to 0..1: 0.55 with a zone of 0.1 reads (0.55 - 0.1) / (1 - 0.1) = 0.5.
TEST(StickTest, TheDeadZoneIsTakenOutRadiallyWithoutAJump) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        engine::Vector2 raw;
        float zone;
        engine::Vector2 read;
    } cases[] = {
        {{0.05f, 0.05f}, 0.1f, {0.0f, 0.0f}}, // inside the zone: rest
        {{0.1f, 0.0f}, 0.1f, {0.0f, 0.0f}},   // on its edge: still rest
        {{0.55f, 0.0f}, 0.1f, {0.5f, 0.0f}},  // halfway out
        {{0.0f, -1.0f}, 0.1f, {0.0f, -1.0f}}, // full travel reads 1
        {{3.0f, 4.0f}, 0.0f, {0.6f, 0.8f}},   // beyond full travel: no longer than 1
        {{nan, 0.5f}, 0.1f, {0.0f, 0.0f}},    // no number: rest
        {{0.5f, 0.0f}, 2.0f, {0.0f, 0.0f}},   // a zone beyond reach holds it at rest
    };
    for (const auto& c : cases) {
        const engine::Vector2 read = StickWithoutDeadZone(c.raw, c.zone);
        EXPECT_NEAR(read.x, c.read.x, 1e-5f) << c.raw.x << ", " << c.raw.y;
        EXPECT_NEAR(read.y, c.read.y, 1e-5f) << c.raw.x << ", " << c.raw.y;
    }
}

// A joystick of 100 px radius with its knob, a hold button and a touch pad.
class OnScreenInputTest : public ::testing::Test {
protected:
    // The members' null initialisers run before this body, so the pointers set here stay. The knob
    // is a child of the ring, and its anchored position is what the joystick moves.
    OnScreenInputTest() {
        engine::GameObject* ring = engine.CreateObject("Joystick");
        ring->AddComponent<engine::UiRect>();
        stick = ring->AddComponent<VirtualJoystick>();
        // With 100 px as full travel, the knob's offset in pixels is the axis value times 100.
        stick->radius = 100.0f;
        engine::GameObject* knob = engine.CreateObject("Knob", &ring->transform());
        stick->knob = knob->AddComponent<engine::UiRect>();
        hold = engine.CreateObject("Climb")->AddComponent<HoldButton>();
        hold->axis = "Climb";
        pad = engine.CreateObject("Pad")->AddComponent<TouchPad>();
        engine.RunFrame();
    }

    // Reads the combined value of on-screen controls and devices, not one control's own report.
    float Axis(const char* name) { return InputAxes::GetAxis(engine, name); }

    engine::Engine engine{{.echoLog = false}};
    VirtualJoystick* stick = nullptr;
    HoldButton* hold = nullptr;
    TouchPad* pad = nullptr;
};

TEST_F(OnScreenInputTest, TheJoystickFollowsTheFingerAndSpringsBack) {
    engine::GameObject& ring = stick->gameObject();
    engine::UiInput::PointerDown(ring);
    // Drags are steps that add up, not positions: the finger ends at (55, -300), 305 px out. Cut
    // to full travel, that reads about (0.18, -0.98) and puts the knob's x near 18 px.
    engine::UiInput::Drag(ring, {55.0f, 0.0f});
    engine::UiInput::Drag(ring, {0.0f, -300.0f}); // held at the ring's edge
    engine.RunFrame();
    const engine::Vector2 edge = engine::Vector2{55.0f, -300.0f}.Normalized();
    EXPECT_NEAR(Axis("Horizontal"), edge.x, 1e-4f);
    EXPECT_NEAR(Axis("Vertical"), edge.y, 1e-4f);
    EXPECT_NEAR(stick->knob->anchoredPosition().x, edge.x * 100.0f, 1e-3f);

    engine::UiInput::PointerUp(ring);
    engine.RunFrame();
    EXPECT_EQ(Axis("Horizontal"), 0.0f);
    EXPECT_EQ(stick->knob->anchoredPosition(), engine::Vector2::Zero);

    // Untouched, the controller's stick moves it, past both dead zones.
    engine.input().SetAxis(engine::Gamepad::kSteerAxis, 0.1f);
    // Together with the 0.1 on the other axis this is a push of about 0.128, longer than either
    // part, and it must still read as rest.
    engine.input().SetAxis(engine::Gamepad::kLeftStickY, 0.08f);
    engine.RunFrame();
    EXPECT_EQ(Axis("Horizontal"), 0.0f) << "a stick at rest never quite centres";
    engine.input().SetAxis(engine::Gamepad::kSteerAxis, 0.0f);
    engine.input().SetAxis(engine::Gamepad::kLeftStickY, -1.0f);
    engine.RunFrame();
    EXPECT_NEAR(Axis("Vertical"), -1.0f, 1e-4f);
    engine.input().SetAxis(engine::Gamepad::kLeftStickY, 0.0f);
    // Hidden, it holds no axis any more.
    engine.input().SetAxis(engine::Gamepad::kSteerAxis, 0.0f);
    ring.SetActive(false);
    EXPECT_EQ(InputAxes::Of(engine).Reported("Horizontal"), 0.0f);
}

TEST_F(OnScreenInputTest, AnAxisReadsTheStrongestOfTheControlsAndTheDevices) {
    // A device value shows without running a frame, while the button's press and release below are
    // each followed by one before the axis is read.
    engine.input().SetAxis("Climb", -0.5f);
    EXPECT_FLOAT_EQ(Axis("Climb"), -0.5f);
    engine::UiInput::PointerDown(hold->gameObject());
    engine.RunFrame();
    EXPECT_TRUE(hold->isPressed());
    // The value of greater size wins, whatever its sign: 1 beats -0.5, and the two are not added,
    // which would give 0.5.
    EXPECT_FLOAT_EQ(Axis("Climb"), 1.0f);
    engine::UiInput::PointerUp(hold->gameObject());
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Axis("Climb"), -0.5f);
    // Infinity would win any comparison of size, yet it must read as 0.
    engine.input().SetAxis("Climb", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Axis("Climb"), 0.0f);
}

TEST_F(OnScreenInputTest, TheTouchPadReportsTheFingersSpeed) {
    engine::UiInput::PointerDown(pad->gameObject());
    engine::UiInput::Drag(pad->gameObject(), {6.0f, -3.0f});
    engine.RunFrame();
    // 6 px in a frame of 1/60 s: 360 px/s.
    EXPECT_NEAR(Axis("Touch X"), 360.0f * pad->sensitivity, 1e-3f);
    EXPECT_NEAR(Axis("Touch Y"), -180.0f * pad->sensitivity, 1e-3f);
    // The finger is still down but has not moved in this frame, so the speed falls to 0 instead of
    // holding its last value.
    engine.RunFrame();
    EXPECT_EQ(Axis("Touch X"), 0.0f);
    engine.input().SetAxis(engine::Gamepad::kLookXAxis, 1.0f);
    engine.RunFrame();
    // A fully pushed look stick reads as padScale, with no pixel speed or sensitivity involved.
    EXPECT_NEAR(Axis("Touch X"), pad->padScale, 1e-4f);
}

} // namespace
} // namespace kit::input
