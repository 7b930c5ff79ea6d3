// The window's game controller reading, with virtual controllers: SDL drives them as it would a
// plugged-in one, without a display.

#include "app/window/GamepadReader.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace app::window {
namespace {

using engine::Gamepad;

constexpr Sint16 kTriggerRest = -32768;
constexpr Sint16 kTriggerHalf = 0;
constexpr Sint16 kTriggerFull = 32767;

class GamepadReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
            GTEST_SKIP() << "no game controller support: " << SDL_GetError();
        }
    }
    void TearDown() override {
        reader.CloseAll();
        SDL_Quit();
    }

    // A virtual controller with every stick, trigger and button, at rest; returns its device
    // index. Its triggers span the whole joystick range: rest is the bottom of it.
    static int Plug() {
        const int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device >= 0) {
            SDL_Joystick* stick = SDL_JoystickOpen(device);
            for (SDL_GameControllerAxis trigger :
                 {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
                SDL_JoystickSetVirtualAxis(stick, trigger, kTriggerRest);
            }
            SDL_JoystickClose(stick);
        }
        return device;
    }
    // The joystick of the controller opened last for `device`.
    static SDL_Joystick* Stick(int device) {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    }
    // Lets SDL turn the controllers' changes into events, and hands them to the reader.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            reader.Handle(event);
        }
    }
    float Axis(std::string_view name) const { return input.GetAxis(name); }

    engine::Input input;
    GamepadReader reader{input};
};

TEST_F(GamepadReaderTest, ControllersDriveThroughThePadsAxesAndTheStrongestWins) {
    const int first = Plug();
    const int second = Plug();
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    Pump();
    ASSERT_EQ(reader.connected(), 2);

    SDL_JoystickSetVirtualAxis(Stick(first), SDL_CONTROLLER_AXIS_LEFTX, -16384);
    SDL_JoystickSetVirtualAxis(Stick(first), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerFull);
    SDL_JoystickSetVirtualAxis(Stick(second), SDL_CONTROLLER_AXIS_LEFTX, 8192);
    SDL_JoystickSetVirtualAxis(Stick(second), SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerHalf);
    SDL_JoystickSetVirtualButton(Stick(second), SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    Pump();
    EXPECT_NEAR(Axis(Gamepad::kSteerAxis), -0.5f, 1e-3f) << "the stick further across";
    EXPECT_FLOAT_EQ(Axis(Gamepad::kThrottleAxis), 1.0f);
    EXPECT_NEAR(Axis(Gamepad::kBrakeAxis), 0.5f, 1e-3f);
    EXPECT_TRUE(engine::ReadGamepad(input).handbrake);

    // The window loses the focus: nothing is held until it comes back.
    reader.Release();
    EXPECT_EQ(Axis(Gamepad::kThrottleAxis), 0.0f);
    EXPECT_FALSE(engine::ReadGamepad(input).handbrake);
    reader.Refresh();
    EXPECT_FLOAT_EQ(Axis(Gamepad::kThrottleAxis), 1.0f);

    SDL_JoystickSetVirtualButton(Stick(second), SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0);
    SDL_JoystickSetVirtualButton(Stick(second), SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    EXPECT_TRUE(engine::ReadGamepad(input).handbrake) << "A is a handbrake too";

    // Unplugged, a controller drives no more; the last one gone leaves the pad at rest.
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    Pump();
    EXPECT_EQ(reader.connected(), 1);
    EXPECT_NEAR(Axis(Gamepad::kSteerAxis), 0.25f, 1e-3f);
    EXPECT_EQ(Axis(Gamepad::kThrottleAxis), 0.0f);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0); // the second one is now device 0
    Pump();
    EXPECT_EQ(reader.connected(), 0);
    for (std::string_view axis :
         {Gamepad::kSteerAxis, Gamepad::kBrakeAxis, Gamepad::kHandbrakeAxis}) {
        EXPECT_EQ(Axis(axis), 0.0f) << axis;
    }
}

TEST_F(GamepadReaderTest, WithoutAControllerThePadsAxesAreLeftToOthers) {
    input.SetAxis(Gamepad::kThrottleAxis, 0.7f); // a playtest script's
    reader.Release();
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    EXPECT_FALSE(reader.Handle(other));
    EXPECT_EQ(Axis(Gamepad::kThrottleAxis), 0.7f);
}

} // namespace
} // namespace app::window
