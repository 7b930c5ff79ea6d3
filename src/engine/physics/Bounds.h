#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned box in world space, given by its corners.
struct Bounds {
    Vector3 min;
    Vector3 max;

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    /// Half the size.
    Vector3 extents() const { return (max - min) * 0.5f; }
    /// Whether the point lies inside or on the box.
    bool Contains(const Vector3& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }
};

} // namespace engine
