/*
 * Checks how OnScreenControls turns touch widgets, keyboard and gamepad into one driving request.
 * A test builds an engine, adds the controls, sets widget values, keys or axes, and runs a frame,
 * in which the controls read their sources and keep the strongest request for each pedal and for
 * steering. The result is read from output(), or from a car's controller where the hand-over to
 * the vehicle matters too. The scheme decides which widget steers; keys and pad work beside it in
 * every scheme.
 */
#include "kit/vehicle/OnScreenControls.h"

#include "VehicleFixture.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kit::vehicle {
namespace {

using engine::Vector3;
using testing::At;
using testing::Car;
using testing::Range;

// Plain pointers to objects that the engine made; they must not be used after that engine is gone.
struct Controls {
    OnScreenControls* controls = nullptr;
    std::array<engine::GameObject*, 3> schemes{};
};

// Controls that pass each request on as it is (`linear`: no steering map, buttons that jump),
// for the tests of which request wins; or with the steering map a person drives with.
Controls AddControls(engine::Engine& engine, int controlType, bool linear = true) {
    engine::Engine::BuildScope scope(engine);
    Controls c;
    engine::GameObject* object = engine.CreateObject("Controls");
    c.controls = object->AddComponent<OnScreenControls>();
    // Set before any frame runs, because the controls pick their scheme from it when they start,
    // in the first frame.
    c.controls->controlType = controlType;
    if (linear) {
        // An exponent of 1 leaves a request as it is, and at 1e6 per second one 0.02 s frame
        // allows a change of 20000, so buttons reach full lock at once.
        c.controls->steerExponent = 1.0f;
        c.controls->buttonSteerRate = c.controls->buttonReturnRate = 1e6f;
    }
    for (std::size_t i = 0; i < c.schemes.size(); ++i) {
        c.schemes[i] = engine.CreateObject("Scheme" + std::to_string(i), &object->transform());
        // The index is the scheme's id: entry 0 goes with the wheel, 1 with the buttons, 2 with
        // tilt.
        c.controls->schemeControls[i] = c.schemes[i];
    }
    return c;
}

TEST(OnScreenControls, SelectsTheSavedSchemeWhenItStarts) {
    struct Case {
        int saved;
        ControlScheme scheme;
        int shown; // -1: the widgets are left as they were
    };
    // The ids 9 and -1 name no scheme: the controls fall back to the steering wheel and hide
    // nothing, so all three widgets stay active.
    for (const Case c :
         {Case{0, ControlScheme::SteeringWheel, 0}, Case{1, ControlScheme::Buttons, 1},
          Case{2, ControlScheme::Tilt, 2}, Case{9, ControlScheme::SteeringWheel, -1},
          Case{-1, ControlScheme::SteeringWheel, -1}}) {
        engine::Engine engine({.frameStep = 0.02f,
                               .physicsStep = 0.02f,
                               .maxPhysicsStepsPerFrame = 8,
                               .echoLog = false});
        Controls controls = AddControls(engine, c.saved);
        engine.RunFrame();
        EXPECT_EQ(controls.controls->scheme(), c.scheme) << "saved " << c.saved;
        for (int i = 0; i < 3; ++i) {
            const bool expected = c.shown < 0 || c.shown == i;
            EXPECT_EQ(controls.schemes[static_cast<std::size_t>(i)]->activeSelf(), expected)
                << "saved " << c.saved << ", widgets of scheme " << i;
        }
    }
    // An unknown id later keeps the scheme in use.
    engine::Engine engine(
        {.frameStep = 0.02f, .physicsStep = 0.02f, .maxPhysicsStepsPerFrame = 8, .echoLog = false});
    Controls controls = AddControls(engine, 2);
    engine.RunFrame();
    EXPECT_FALSE(controls.controls->ApplyControlType(5));
    EXPECT_EQ(controls.controls->scheme(), ControlScheme::Tilt);
}

// Each scheme steers from its own widget only.
TEST(OnScreenControls, SteersFromTheSelectedSchemesWidget) {
    for (int scheme = 0; scheme < 3; ++scheme) {
        engine::Engine engine({.frameStep = 0.02f,
                               .physicsStep = 0.02f,
                               .maxPhysicsStepsPerFrame = 8,
                               .echoLog = false});
        // The returned struct is a temporary, but the component belongs to the engine, so the
        // reference stays good while the engine lives.
        OnScreenControls& c = *AddControls(engine, scheme).controls;
        engine.RunFrame();
        // All three widgets are moved at once and to different values, so that reading the wrong
        // one, or adding them up, gives a wrong number.
        c.SetSteeringWheel(-0.25f);
        c.SetRightButton(true);
        c.SetTilt(15.0f); // half of the 30 degrees for full lock
        engine.RunFrame();
        const float expected[] = {-0.25f, 1.0f, 0.5f};
        EXPECT_FLOAT_EQ(c.output().steer, expected[scheme]) << "scheme " << scheme;
    }
}

// Half of the wheel's, the tilt's or the stick's travel asks for a quarter of the lock; the
// buttons and keys move toward full lock at their rate and come back faster.
TEST(OnScreenControls, SteeringMapIsGentleNearTheCentreAndButtonsRamp) {
    using engine::Gamepad;
    // Undoes the pad's rescaling: with a dead zone of 0.2, say, this is 0.6, and (0.6 - 0.2) / 0.8
    // is 0.5 again.
    const float halfStick = Gamepad::kDeadZone + 0.5f * (1.0f - Gamepad::kDeadZone);
    for (int scheme = 0; scheme < 3; ++scheme) {
        engine::Engine engine({.frameStep = 0.02f,
                               .physicsStep = 0.02f,
                               .maxPhysicsStepsPerFrame = 8,
                               .echoLog = false});
        OnScreenControls& c = *AddControls(engine, scheme, false).controls;
        engine.RunFrame();
        if (scheme == 1) {
            // 2.5 per second away from the centre, 5 back: 0.05 a frame, then 0.1.
            c.SetRightButton(true);
            float previous = 0.0f;
            // Ten frames reach 0.5, so no step is cut short by full lock; the frame after the
            // release comes down to 0.4.
            for (int frame = 0; frame < 10; ++frame) {
                engine.RunFrame();
                EXPECT_NEAR(c.output().steer - previous, 0.05f, 1e-4f) << "frame " << frame;
                previous = c.output().steer;
            }
            c.SetRightButton(false);
            engine.RunFrame();
            EXPECT_NEAR(c.output().steer, previous - 0.1f, 1e-4f);
            continue;
        }
        c.SetSteeringWheel(-0.5f);
        c.SetTilt(15.0f);
        engine.RunFrame();
        // The map squares the travel here and keeps its sign: -0.5 gives -0.25, and a tilt of 15
        // out of 30 degrees is 0.5 and gives 0.25.
        EXPECT_FLOAT_EQ(c.output().steer, scheme == 0 ? -0.25f : 0.25f) << "scheme " << scheme;
        // Centred again, or the widget, at the same strength as the stick, would compete with it.
        c.SetSteeringWheel(0.0f);
        c.SetTilt(0.0f);
        engine.input().SetAxis(Gamepad::kSteerAxis, -halfStick);
        engine.RunFrame();
        EXPECT_NEAR(c.output().steer, -0.25f, 1e-4f) << "stick, scheme " << scheme;
    }
}

// The keyboard drives in every scheme.
TEST(OnScreenControls, KeyboardDrivesInEveryScheme) {
    struct Key {
        const char* name;
        // Filled by position: throttle, brake, steer, handbrake.
        VehicleInput expected;
    };
    const Key keys[] = {{"up", {1.0f, 0.0f, 0.0f, false}},    {"w", {1.0f, 0.0f, 0.0f, false}},
                        {"down", {0.0f, 1.0f, 0.0f, false}},  {"s", {0.0f, 1.0f, 0.0f, false}},
                        {"left", {0.0f, 0.0f, -1.0f, false}}, {"a", {0.0f, 0.0f, -1.0f, false}},
                        {"right", {0.0f, 0.0f, 1.0f, false}}, {"d", {0.0f, 0.0f, 1.0f, false}},
                        {"space", {0.0f, 0.0f, 0.0f, true}}};
    for (int scheme = 0; scheme < 3; ++scheme) {
        for (const Key& key : keys) {
            // A new engine for each key, so that no key is still held from the pass before.
            engine::Engine engine({.frameStep = 0.02f,
                                   .physicsStep = 0.02f,
                                   .maxPhysicsStepsPerFrame = 8,
                                   .echoLog = false});
            OnScreenControls& c = *AddControls(engine, scheme).controls;
            engine.input().PressKey(key.name);
            engine.RunFrame();
            const VehicleInput& out = c.output();
            // Compared exactly, because a key asks for full travel and the linear set-up lets it
            // get there in this one frame.
            EXPECT_EQ(out.throttle, key.expected.throttle) << key.name << ", scheme " << scheme;
            EXPECT_EQ(out.brake, key.expected.brake) << key.name << ", scheme " << scheme;
            EXPECT_EQ(out.steer, key.expected.steer) << key.name << ", scheme " << scheme;
            EXPECT_EQ(out.handbrake, key.expected.handbrake) << key.name << ", scheme " << scheme;
        }
    }
}

// A game controller drives in every scheme; against the widgets and the keyboard the stronger
// request wins, each pedal and the steering on their own.
TEST(OnScreenControls, GamepadDrivesInEverySchemeAndTheStrongerInputWins) {
    using engine::Gamepad;
    // Raw travel that reads 0.5 past the dead zone.
    const float half = Gamepad::kDeadZone + 0.5f * (1.0f - Gamepad::kDeadZone);
    struct Case {
        const char* what;
        float padSteer, padThrottle, padBrake, padHandbrake;
        const char* key; // held on the keyboard, or null
        VehicleInput expected;
    };
    // The stronger request replaces the other and is not added to it: half a stick to the right
    // against the left key gives -1, not -0.5. Brake and throttle do not compete, so the last row
    // keeps both at 1.
    const Case cases[] = {
        {"the pad alone", -1.0f, 1.0f, half, 1.0f, nullptr, {1.0f, 0.5f, -1.0f, true}},
        {"a stick at rest",
         Gamepad::kDeadZone,
         0.0f,
         0.0f,
         0.0f,
         nullptr,
         {0.0f, 0.0f, 0.0f, false}},
        {"a full key over half a trigger", 0.0f, half, 0.0f, 0.0f, "up", {1.0f, 0.0f, 0.0f, false}},
        {"a full key over half a stick",
         half,
         0.0f,
         0.0f,
         0.0f,
         "left",
         {0.0f, 0.0f, -1.0f, false}},
        {"the pad's brake beside the key's throttle",
         0.0f,
         0.0f,
         1.0f,
         0.0f,
         "w",
         {1.0f, 1.0f, 0.0f, false}},
    };
    for (int scheme = 0; scheme < 3; ++scheme) {
        for (const Case& c : cases) {
            Range range;
            range.AddGround();
            // The controls are given no vehicle, so they have to find this car themselves.
            Car car = range.AddCar();
            OnScreenControls& controls = *AddControls(range.engine(), scheme).controls;
            engine::Input& input = range.engine().input();
            input.SetAxis(Gamepad::kSteerAxis, c.padSteer);
            input.SetAxis(Gamepad::kThrottleAxis, c.padThrottle);
            input.SetAxis(Gamepad::kBrakeAxis, c.padBrake);
            input.SetAxis(Gamepad::kHandbrakeAxis, c.padHandbrake);
            if (c.key != nullptr) {
                input.PressKey(c.key);
            }
            range.engine().RunFrame();
            // Read at the car, so the hand-over from the controls is checked as well.
            const VehicleInput& out = car.controller->input();
            const std::string where = std::string(c.what) + ", scheme " + std::to_string(scheme);
            EXPECT_FLOAT_EQ(out.throttle, c.expected.throttle) << where;
            EXPECT_FLOAT_EQ(out.brake, c.expected.brake) << where;
            EXPECT_FLOAT_EQ(out.steer, c.expected.steer) << where;
            EXPECT_EQ(out.handbrake, c.expected.handbrake) << where;
            // Input from pad or keys must not switch the chosen scheme.
            EXPECT_EQ(controls.scheme(), static_cast<ControlScheme>(scheme));
        }
    }

    // A stronger widget wins over the pad; without the pad the controls ignore it.
    engine::Engine engine(
        {.frameStep = 0.02f, .physicsStep = 0.02f, .maxPhysicsStepsPerFrame = 8, .echoLog = false});
    OnScreenControls& c = *AddControls(engine, 0).controls;
    engine.input().SetAxis(Gamepad::kSteerAxis, half);
    engine.input().SetAxis(Gamepad::kThrottleAxis, 1.0f);
    c.SetSteeringWheel(-0.75f);
    engine.RunFrame();
    // The widget's 0.75 beats the stick's 0.5 by size, whatever the direction; the throttle still
    // comes from the pad.
    EXPECT_FLOAT_EQ(c.output().steer, -0.75f);
    EXPECT_FLOAT_EQ(c.output().throttle, 1.0f);
    c.gamepad = false;
    engine.RunFrame();
    // The throttle axis was not reset, so the zero comes from the switch alone.
    EXPECT_FLOAT_EQ(c.output().throttle, 0.0f);

    // Hands off the car: nothing drives it, the widget and the keys included.
    c.gamepad = true;
    c.driving = false;
    engine.input().PressKey("up");
    engine.RunFrame();
    EXPECT_EQ(c.output().throttle, 0.0f);
    EXPECT_EQ(c.output().steer, 0.0f);
    c.driving = true;
    engine.RunFrame();
    // The widget's position was kept while driving was off and counts again without being set
    // anew.
    EXPECT_FLOAT_EQ(c.output().steer, -0.75f);
}

TEST(OnScreenControls, BothThrottleControlsDriveTheActiveCarOrTheChosenOne) {
    Range range;
    range.AddGround();
    Car first = range.AddCar(At(Vector3(-5.0f, 0.0f, 0.0f)));
    Car active = range.AddCar(At(Vector3(5.0f, 0.0f, 0.0f)));
    OnScreenControls& c = *AddControls(range.engine(), 0).controls;
    range.engine().RunFrame();
    c.SetGasPedal(0.4f); // GasAnalog
    c.SetBrakeButton(true);
    c.SetHandbrakeButton(true);
    range.engine().RunFrame();
    EXPECT_FLOAT_EQ(active.controller->input().throttle, 0.4f);
    EXPECT_FLOAT_EQ(active.controller->input().brake, 1.0f);
    EXPECT_TRUE(active.controller->input().handbrake);
    EXPECT_FLOAT_EQ(first.controller->input().throttle, 0.0f);

    // An explicit vehicle takes precedence over the active car.
    c.vehicle = first.controller;
    c.SetGasPedal(0.0f);
    c.SetGasButton(true); // GasDefault
    range.engine().RunFrame();
    EXPECT_FLOAT_EQ(first.controller->input().throttle, 1.0f);
    // The controls write only to the car they drive: after a change of vehicle the old one keeps
    // its last request, throttle included, until something else clears it.
    EXPECT_FLOAT_EQ(active.controller->input().throttle, 0.4f) << "left as it was";
}

} // namespace
} // namespace kit::vehicle
