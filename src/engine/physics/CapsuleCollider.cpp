/*
 * Stores a capsule's dimensions in local space and reports them through Describe. Each setter
 * stores first and then calls ShapeChanged, so the world is told once the new value is in place.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/internal/WorldState.h"

#include <cmath>
#include <string>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // The sign is dropped, so -2 is kept as 2; height is not compared with the radius here, so the
    // two can be set in either order.
    height_ = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Tested before anything is stored: a refused axis such as 3 leaves the old direction and asks
    // for no rebuild.
    if (axis < 0 || axis > 2) {
        log().Error("Capsule direction " + std::to_string(axis) + " of '" + gameObject().name() +
                    "' is not 0, 1 or 2");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Describe(detail::ShapeDesc& desc) const {
    desc.kind = detail::ShapeDesc::Kind::Capsule;
    desc.center = center_;
    desc.radius = radius_;
    desc.height = height_;
    desc.direction = direction_;
}

} // namespace engine
