#pragma once

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Color32.h"

namespace game {

/// One point of a skid-mark strip, in world space.
struct MarkSection {
    /// The contact point raised a little along the ground normal, so the mark sits on the road.
    engine::Vector3 Pos;
    engine::Vector3 Normal;
    /// The strip's sideways unit direction, and 1.
    engine::Vector4 Tangent;
    /// The strip's left and right edge here.
    engine::Vector3 Posl;
    engine::Vector3 Posr;
    engine::Color32 Colour;
    /// Ring index of the strip's previous section; -1 where a strip starts.
    int LastIndex = 0;
};

} // namespace game
