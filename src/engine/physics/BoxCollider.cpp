/*
 * Stores a box's centre and size in local space and reports them through Describe; both setters
 * store the value before ShapeChanged passes the edit on to the world.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/WorldState.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    ShapeChanged();
}

void BoxCollider::Describe(detail::ShapeDesc& desc) const {
    desc.kind = detail::ShapeDesc::Kind::Box;
    desc.center = center_;
    desc.size = size_;
}

} // namespace engine
