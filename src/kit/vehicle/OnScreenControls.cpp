/*
 * Merges touch controls, keyboard and gamepad into one vehicle input per update. The setters only
 * store the latest touch values; the update shapes them for the active scheme, adds the other
 * devices, and hands the result to the car. For the pedals the strongest request wins, for
 * steering the one furthest from centre.
 */
#include "kit/vehicle/OnScreenControls.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace kit::vehicle {

namespace {
// A value that isn't finite becomes 0 rather than a limit, so a bad reading releases the control.
float Finite01(float value, float lo) {
    return std::isfinite(value) ? std::clamp(value, lo, 1.0f) : 0.0f;
}

// Of two steering requests, the one further from straight ahead.
float Stronger(float a, float b) {
    // On a tie, such as full left against full right, the first request stands.
    return std::abs(b) > std::abs(a) ? b : a;
}
} // namespace

// An unknown id changes nothing. Otherwise the control at that index is shown and the others
// hidden, with empty slots skipped.
bool OnScreenControls::ApplyControlType(int id) {
    if (id < 0 || id > 2) {
        return false;
    }
    scheme_ = static_cast<ControlScheme>(id);
    for (std::size_t i = 0; i < schemeControls.size(); ++i) {
        if (engine::GameObject* control = schemeControls[i].Get()) {
            control->SetActive(static_cast<int>(i) == id);
        }
    }
    return true;
}

void OnScreenControls::SetSteeringWheel(float value) {
    wheel_ = Finite01(value, -1.0f);
}

void OnScreenControls::SetTilt(float degrees) {
    tilt_ = std::isfinite(degrees) ? degrees : 0.0f;
}

void OnScreenControls::SetGasPedal(float value) {
    gasPedal_ = Finite01(value, 0.0f);
}

void OnScreenControls::Start() {
    ApplyControlType(controlType);
}

void OnScreenControls::Update() {
    VehicleInput in;
    // The power is taken of the magnitude and the sign put back, because a negative base with a
    // fractional exponent gives NaN. An exponent of 2 turns -0.5 into -0.25, softening the centre
    // while full lock stays full.
    const auto curve = [this](float x) {
        const float exponent =
            std::isfinite(steerExponent) && steerExponent > 0.0f ? steerExponent : 1.0f;
        const float clamped = std::clamp(std::isfinite(x) ? x : 0.0f, -1.0f, 1.0f);
        return std::copysign(std::pow(std::fabs(clamped), exponent), clamped);
    };
    float buttons = 0.0f;
    switch (scheme_) {
    case ControlScheme::SteeringWheel:
        in.steer = curve(wheel_);
        break;
    case ControlScheme::Buttons:
        // Holding both buttons cancels out and lets the steering return to centre.
        buttons = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
        break;
    case ControlScheme::Tilt:
        in.steer = tiltForFullLock > 0.0f ? curve(tilt_ / tiltForFullLock) : 0.0f;
        break;
    }
    in.throttle = std::max(gasHeld_ ? 1.0f : 0.0f, gasPedal_);
    in.brake = brakeHeld_ ? 1.0f : 0.0f;
    in.handbrake = handbrakeHeld_;
    if (keyboard) {
        const engine::Input& keys = engine().input();
        const auto held = [&keys](const char* a, const char* b) {
            return keys.GetKey(a) || keys.GetKey(b);
        };
        if (held("up", "w")) {
            in.throttle = 1.0f;
        }
        if (held("down", "s")) {
            in.brake = 1.0f;
        }
        const float steer = (held("right", "d") ? 1.0f : 0.0f) - (held("left", "a") ? 1.0f : 0.0f);
        // A key and a touch button pressed the same way still make one full request; opposite ones
        // cancel.
        buttons = std::clamp(buttons + steer, -1.0f, 1.0f);
        in.handbrake = in.handbrake || keys.GetKey("space");
    }
    // Buttons are all or nothing: they steer at a rate, faster back to the centre (or across
    // it) than away from it.
    const float dt = engine().time().deltaTime();
    // Going from -0.4 toward a target of 1 uses the return rate while the steering is still
    // negative, then the slower or faster steer rate from centre on.
    const bool returning = buttons == 0.0f || buttons * buttonSteer_ < 0.0f;
    const float rate = returning ? buttonReturnRate : buttonSteerRate;
    // A negative rate counts as 0 and freezes the steering instead of driving it away from the
    // target.
    buttonSteer_ = engine::Mathf::MoveTowards(buttonSteer_, buttons, std::max(0.0f, rate) * dt);
    in.steer = Stronger(in.steer, buttonSteer_);
    if (gamepad) {
        const engine::Gamepad pad = engine::ReadGamepad(engine().input());
        in.throttle = std::max(in.throttle, pad.throttle);
        in.brake = std::max(in.brake, pad.brake);
        in.steer = Stronger(in.steer, curve(pad.steer));
        in.handbrake = in.handbrake || pad.handbrake;
    }
    output_ = Sanitized(in);
    if (!driving) {
        // Keys held meanwhile steer nothing once driving resumes either.
        output_ = VehicleInput{};
        buttonSteer_ = 0.0f;
    }
    VehicleController* car = vehicle.Get();
    // Without an assigned vehicle the active one is driven, looked up afresh on each update.
    if (car == nullptr) {
        car = VehicleController::Active(engine());
    }
    // The input is sent even when not driving: it is neutral then, and replaces the last one the
    // car was given.
    if (car != nullptr) {
        car->SetInput(output_);
    }
}

} // namespace kit::vehicle
