#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// The way a slider or scrollbar grows: its value rises as the handle moves this way.
enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr bool IsHorizontal(UiDirection direction) {
    return direction == UiDirection::LeftToRight || direction == UiDirection::RightToLeft;
}

/// The part of a pointer movement that runs along `direction` (positive: the value grows).
constexpr float AlongDirection(UiDirection direction, const Vector2& delta) {
    switch (direction) {
    case UiDirection::LeftToRight:
        return delta.x;
    case UiDirection::RightToLeft:
        return -delta.x;
    case UiDirection::BottomToTop:
        return delta.y;
    case UiDirection::TopToBottom:
        return -delta.y;
    }
    return 0.0f;
}

} // namespace engine
