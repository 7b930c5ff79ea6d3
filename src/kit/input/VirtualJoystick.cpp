/*
 * Turns a finger's drag, or a controller's stick while nothing is pressed, into two axis values
 * and a knob position. The pointer handlers only maintain `held_`; `Update` scales it to a share
 * of full travel, takes out the dead zone, reports both axes and places the knob.
 */
#include "kit/input/VirtualJoystick.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"
#include "kit/input/InputAxes.h"

#include <algorithm>
#include <cmath>

namespace kit::input {

engine::Vector2 StickWithoutDeadZone(const engine::Vector2& raw, float deadZone) {
    if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) {
        return {};
    }
    // The cap of 0.99 keeps the divisor `1 - zone` above zero.
    const float zone = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.99f) : 0.0f;
    const float travel = raw.Magnitude();
    if (travel <= zone) {
        return {};
    }
    // With a zone of 0.1, a travel of 0.55 becomes 0.45 / 0.9 = 0.5. Longer travel counts as 1.
    const float stretched = (std::min(travel, 1.0f) - zone) / (1.0f - zone);
    return raw / travel * stretched;
}

void VirtualJoystick::OnPointerDown(const engine::PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The window reports a press at the ring's centre; the drags that follow move the knob.
    held_ = {};
}

void VirtualJoystick::OnPointerUp(const engine::PointerEvent& event) {
    Selectable::OnPointerUp(event);
    held_ = {};
}

void VirtualJoystick::OnDrag(const engine::PointerEvent& event) {
    if (!IsPressed() || !std::isfinite(event.delta.x) || !std::isfinite(event.delta.y)) {
        return;
    }
    // At least one pixel, because `Update` divides by the same reach.
    const float reach = std::max(radius, 1.0f);
    held_ += event.delta;
    // Shortens the vector but keeps its direction: with a reach of 120, (144, 192) is 240 long and
    // becomes (72, 96).
    if (held_.Magnitude() > reach) {
        held_ = held_.Normalized() * reach;
    }
}

void VirtualJoystick::OnDisable() {
    Selectable::OnDisable();
    held_ = {};
    value_ = {};
    // The knob is otherwise placed only in `Update`, so it is centred here along with the values.
    if (engine::UiRect* drawn = knob.Get()) {
        drawn->SetAnchoredPosition(engine::Vector2::Zero);
    }
    InputAxes::Of(engine()).Forget(*this);
}

void VirtualJoystick::Update() {
    const float reach = std::max(radius, 1.0f);
    engine::Vector2 travel = held_ / reach;
    if (!IsPressed()) {
        const engine::Input& devices = engine().input();
        travel = {padHorizontal.empty() ? 0.0f : devices.GetAxis(padHorizontal),
                  padVertical.empty() ? 0.0f : devices.GetAxis(padVertical)};
        // The controller's own dead zone, as the car reads its sticks; the ring's comes after.
        travel = StickWithoutDeadZone(travel, engine::Gamepad::kDeadZone);
    }
    value_ = StickWithoutDeadZone(travel, deadZone);
    InputAxes& axes = InputAxes::Of(engine());
    axes.Report(*this, horizontalAxis, value_.x);
    axes.Report(*this, verticalAxis, value_.y);
    if (engine::UiRect* drawn = knob.Get()) {
        // The knob follows the travel before the ring's dead zone is taken out: a finger 6 pixels
        // out of 120 moves it 6 pixels while the axes still read 0.
        const engine::Vector2 shown = travel.Magnitude() > 1.0f ? travel.Normalized() : travel;
        drawn->SetAnchoredPosition(shown * reach);
    }
}

} // namespace kit::input
