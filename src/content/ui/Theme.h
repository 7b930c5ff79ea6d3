#pragma once

#include "engine/render/Color.h"

#include <string_view>

/// The look every scene's interface shares: the type scale, the colours and the names of the
/// drawn icons. Sizes are reference pixels on the 1920 x 1080 screen; at 720p they shrink to two
/// thirds, so the body size is the smallest that still reads on a phone held at arm's length.
namespace content::ui::theme {

// ---- Type scale ----
/// Small print: hints, value labels beside sliders.
constexpr int kSmallText = 24;
/// Captions of buttons and the body of panels.
constexpr int kBodyText = 28;
/// Section captions inside a panel.
constexpr int kSubheading = 34;
/// Page and panel titles.
constexpr int kHeading = 44;
/// Prices and the balance: read at a glance.
constexpr int kPriceText = 40;
/// The game's name on the start screen.
constexpr int kDisplayText = 96;

// ---- Colours ----
/// The one colour that says "this is the choice / this is what to press next".
constexpr engine::Color kAccent{1.0f, 0.6f, 0.12f, 1.0f};
/// Text on the accent.
constexpr engine::Color kOnAccent{0.08f, 0.06f, 0.04f, 1.0f};
/// Button faces.
constexpr engine::Color kButton{0.2f, 0.23f, 0.29f, 0.96f};
/// Panels and windows behind the widgets.
constexpr engine::Color kPanel{0.07f, 0.08f, 0.11f, 0.94f};
/// A full-screen backdrop that hides the scene behind it.
constexpr engine::Color kBackdrop{0.04f, 0.05f, 0.07f, 1.0f};
/// Body text.
constexpr engine::Color kText{0.95f, 0.96f, 0.98f, 1.0f};
/// Secondary text: hints, captions over values.
constexpr engine::Color kMutedText{0.68f, 0.72f, 0.8f, 1.0f};

// ---- Money ----
/// The money convention puts " $" after a sum; the window draws a coin in place of the "$",
/// this many font sizes wide (the layout test measures it the same way).
constexpr float kCoinWidthEm = 0.9f;
/// Whether a label's text is a sum of money ("12,000 $", or " $" for nothing).
constexpr bool IsMoney(std::string_view text) {
    return text.size() >= 2 && text.substr(text.size() - 2) == " $";
}

// ---- Icons ----
// Sprite names the window draws as icons of its own. An image with another sprite name is
// drawn as its tint.
constexpr std::string_view kIconPrefix = "UI/Icons/";
constexpr std::string_view kLockIcon = "UI/Lock";
constexpr std::string_view kCoinIcon = "UI/Icons/Coin";
constexpr std::string_view kGarageIcon = "UI/Icons/Garage";
constexpr std::string_view kPlayIcon = "UI/Icons/Play";
constexpr std::string_view kSettingsIcon = "UI/Icons/Settings";
constexpr std::string_view kVideoIcon = "UI/Icons/Video";
constexpr std::string_view kBackIcon = "UI/Icons/Back";
constexpr std::string_view kRimsIcon = "UI/Icons/Rims";
constexpr std::string_view kTyresIcon = "UI/Icons/Tyres";
constexpr std::string_view kFitmentIcon = "UI/Icons/Fitment";
constexpr std::string_view kBodyPaintIcon = "UI/Icons/BodyPaint";
constexpr std::string_view kRimPaintIcon = "UI/Icons/RimPaint";
constexpr std::string_view kFlagIcon = "UI/Icons/Flag";
constexpr std::string_view kTrophyIcon = "UI/Icons/Trophy";
// The cars' own part categories use "UI/Icons/" + the part kind's name ("UI/Icons/Spoiler").

// ---- Driving controls and gauges ----
// Sprite names of the on-screen controls and dials, drawn as what they are.
constexpr std::string_view kSpeedDial = "HUD/SpeedDial";
constexpr std::string_view kRevDial = "HUD/RevDial";
constexpr std::string_view kSteeringWheel = "HUD/SteeringWheel";
constexpr std::string_view kArrowLeft = "HUD/ArrowLeft";
constexpr std::string_view kArrowRight = "HUD/ArrowRight";
constexpr std::string_view kPedalThrottle = "HUD/Throttle";
constexpr std::string_view kPedalBrake = "HUD/Brake";
constexpr std::string_view kHandbrake = "HUD/Handbrake";
constexpr std::string_view kTilt = "HUD/Tilt";
/// The rev bar: a row of lamps lit up to its fill amount, the last ones red.
constexpr std::string_view kRevBar = "HUD/RevBar";
/// The on-screen joystick's ring and knob, and the touch pad's area.
constexpr std::string_view kJoystickRing = "HUD/JoystickRing";
constexpr std::string_view kJoystickKnob = "HUD/JoystickKnob";
constexpr std::string_view kTouchPad = "HUD/TouchPad";
/// Arrows of the drone's hold buttons: along the view, and up and down.
constexpr std::string_view kArrowUp = "HUD/ArrowUp";
constexpr std::string_view kArrowDown = "HUD/ArrowDown";
constexpr std::string_view kClimb = "HUD/Climb";
constexpr std::string_view kDescend = "HUD/Descend";
/// The state lamp of a drone toggle: on and off.
constexpr std::string_view kToggleOn = "HUD/ToggleOn";
constexpr std::string_view kToggleOff = "HUD/ToggleOff";
/// The drone and the doors, on their buttons.
constexpr std::string_view kDroneIcon = "HUD/Drone";
constexpr std::string_view kDoorIcon = "HUD/Door";

/// A dial's scale: its numbers run from 0 in steps of `step` to `step` x `intervals` at the
/// needle's end, with a half tick between two of them; past `redFrom` (a share of the sweep) the
/// ticks are red. An image with a dial's sprite shows its needle at its fill amount.
struct DialScale {
    int intervals;
    int step;
    float redFrom;
};
/// The speedometer, km/h.
constexpr DialScale kSpeedScale{6, 40, 2.0f};
/// The rev counter, in thousands of rpm, red from the engine's redline of 7,000.
constexpr DialScale kRevScale{8, 1, 7.0f / 8.0f};
/// What each dial's needle reaches at its end.
constexpr float kSpeedDialTop = static_cast<float>(kSpeedScale.intervals * kSpeedScale.step);
constexpr float kRevDialTop = 1000.0f * static_cast<float>(kRevScale.intervals * kRevScale.step);

} // namespace content::ui::theme
