#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule collider: a cylinder with hemispherical caps along one local axis.
class CapsuleCollider final : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total length including both caps; a height below twice the radius gives a sphere.
    float height() const { return height_; }
    void SetHeight(float height);
    /// The local axis the capsule lies along: 0 x, 1 y (default), 2 z; others are refused
    /// with an error line.
    int direction() const { return direction_; }
    void SetDirection(int axis);

private:
    void Describe(detail::ShapeDesc& desc) const override;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
