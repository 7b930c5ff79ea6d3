#pragma once

#include "engine/input/Gamepad.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace kit::input {

/// An area the finger drags across: it gathers the pointer's movement over it (reference pixels,
/// x right, y up) until its reader takes it.
class DragPanel : public engine::Selectable {
public:
    /// The movement gathered since the last call, and none from then on.
    engine::Vector2 TakeDrag();

    void OnDrag(const engine::PointerEvent& event) override;
    void OnDisable() override;

private:
    engine::Vector2 gathered_;
};

/// A drag panel that turns the finger's speed into two axes, reported through `InputAxes` every
/// frame: the drag of the frame in reference pixels per second times `sensitivity`, so a swipe
/// turns a view by the same amount at any frame rate. Without a drag in the frame, a game
/// controller's stick (`padHorizontal`, `padVertical`) reports its travel times `padScale`.
class TouchPad final : public DragPanel {
public:
    std::string horizontalAxis = "Touch X";
    std::string verticalAxis = "Touch Y";
    /// Axis units per reference pixel per second of drag.
    float sensitivity = 0.03f;
    std::string padHorizontal = std::string(engine::Gamepad::kLookXAxis);
    std::string padVertical = std::string(engine::Gamepad::kLookYAxis);
    /// Axis units at the stick's full travel.
    float padScale = 12.0f;

    /// The axes as last reported.
    const engine::Vector2& value() const { return value_; }

    void OnDisable() override;
    void Update() override;

private:
    engine::Vector2 value_;
};

} // namespace kit::input
