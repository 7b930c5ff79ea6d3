/*
 * Keeps a sphere's centre and radius, reports every change through `ShapeChanged`, and hands both
 * over unscaled in `Describe` when a shape is to be built.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/internal/WorldState.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void SphereCollider::Describe(detail::ShapeDesc& desc) const {
    desc.kind = detail::ShapeDesc::Kind::Sphere;
    desc.center = center_;
    desc.radius = radius_;
}

} // namespace engine
