#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A box collider, `size` metres across (before the object's scale), centred at `center`
/// in the object's local space.
class BoxCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    /// Negative components are taken as their absolute value.
    void SetSize(const Vector3& size);

private:
    void Describe(detail::ShapeDesc& desc) const override;

    Vector3 center_;
    Vector3 size_ = Vector3::One;
};

} // namespace engine
