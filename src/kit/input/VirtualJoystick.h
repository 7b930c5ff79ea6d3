#pragma once

#include "engine/input/Gamepad.h"
#include "engine/math/Vector2.h"
#include "engine/object/Object.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine {
class UiRect;
}

namespace kit::input {

/// `raw` (a stick's travel, any length) with the dead zone taken out radially: travel within
/// `deadZone` (a share of full travel, 0 .. 0.99) of the centre reads as rest, the rest is
/// stretched so that the zone's edge reads 0 and full travel 1, without a jump; never longer
/// than 1. A component that is no finite number reads as rest.
engine::Vector2 StickWithoutDeadZone(const engine::Vector2& raw, float deadZone);

/// An on-screen joystick: a ring with a knob that the finger drags. Its two axes report the
/// knob's travel (-1 .. 1 each, right and up positive, the dead zone taken out) through
/// `InputAxes` under `horizontalAxis` and `verticalAxis`. While no finger holds it, a game
/// controller's stick (the engine's device axes `padHorizontal`, `padVertical`) moves it
/// instead; released, it springs back to the centre.
class VirtualJoystick final : public engine::Selectable {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Share of full travel around the centre that reads as rest.
    float deadZone = 0.1f;
    /// Reference pixels from the centre to full travel.
    float radius = 120.0f;
    /// The controller's stick; an empty name leaves that axis to the finger alone.
    std::string padHorizontal = std::string(engine::Gamepad::kSteerAxis);
    std::string padVertical = std::string(engine::Gamepad::kLeftStickY);
    /// The knob, placed at the stick's travel from the ring's centre; none when unset.
    engine::Ref<engine::UiRect> knob;

    /// The axes as last reported, -1 .. 1 each.
    const engine::Vector2& value() const { return value_; }
    /// The knob's travel as the finger holds it, reference pixels (at most `radius` long).
    const engine::Vector2& held() const { return held_; }

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Vector2 held_;
    engine::Vector2 value_;
};

} // namespace kit::input
