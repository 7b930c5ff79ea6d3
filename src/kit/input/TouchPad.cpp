/*
 * Turns finger movement into two axis values once a frame. `OnDrag` adds up the movement between
 * frames, `Update` empties that sum through `TakeDrag` and reports the result, and the
 * controller's stick fills in when there is no drag.
 */
#include "kit/input/TouchPad.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/PointerEvent.h"
#include "kit/input/InputAxes.h"
#include "kit/input/VirtualJoystick.h"

#include <cmath>

namespace kit::input {

engine::Vector2 DragPanel::TakeDrag() {
    const engine::Vector2 taken = gathered_;
    gathered_ = {};
    return taken;
}

void DragPanel::OnDrag(const engine::PointerEvent& event) {
    // One NaN added here would spoil the whole sum until the next `TakeDrag`.
    if (std::isfinite(event.delta.x) && std::isfinite(event.delta.y)) {
        gathered_ += event.delta;
    }
}

void DragPanel::OnDisable() {
    Selectable::OnDisable();
    gathered_ = {};
}

void TouchPad::OnDisable() {
    DragPanel::OnDisable();
    value_ = {};
    InputAxes::Of(engine()).Forget(*this);
}

void TouchPad::Update() {
    const engine::Vector2 drag = TakeDrag();
    // Real time: the look keeps the finger's pace whatever the time scale.
    const float seconds = engine().time().unscaledDeltaTime();
    // Dividing by the frame time makes it a speed: 10 pixels in 0.02 s and 5 pixels in 0.01 s are
    // both 500 per second, 15 axis units at a sensitivity of 0.03. The check on `seconds` keeps a
    // zero out of the division.
    if (drag != engine::Vector2::Zero && seconds > 0.0f) {
        value_ = drag / seconds * sensitivity;
    } else {
        const engine::Input& devices = engine().input();
        const engine::Vector2 stick{padHorizontal.empty() ? 0.0f : devices.GetAxis(padHorizontal),
                                    padVertical.empty() ? 0.0f : devices.GetAxis(padVertical)};
        value_ = StickWithoutDeadZone(stick, engine::Gamepad::kDeadZone) * padScale;
    }
    InputAxes& axes = InputAxes::Of(engine());
    axes.Report(*this, horizontalAxis, value_.x);
    axes.Report(*this, verticalAxis, value_.y);
}

} // namespace kit::input
