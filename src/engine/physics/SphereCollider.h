#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere collider of `radius` metres centred at `center` in the object's local space.
/// The largest axis of the object's scale scales the radius.
class SphereCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    /// Negative values are taken as their absolute value.
    void SetRadius(float radius);

private:
    void Describe(detail::ShapeDesc& desc) const override;

    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace engine
