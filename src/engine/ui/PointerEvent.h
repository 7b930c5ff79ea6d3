#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// What a pointer hook receives: where the pointer is and how far it moved since the previous
/// event, in reference-resolution pixels (x right, y up).
struct PointerEvent {
    Vector2 position;
    Vector2 delta;
    /// 0 for the mouse or the first touch; later touches count up.
    int pointerId = 0;
};

} // namespace engine
