/*
 * Tests whether a sphere may lie inside a camera's view frustum. The constructor turns the field
 * of view into slopes and widening factors once, so Sees needs only one rotation and a few
 * comparisons. Input the constructor rejects leaves valid_ false, and Sees then answers no to
 * every sphere.
 */
#include "kit/traffic/ViewVolume.h"

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace kit::traffic {

using engine::Vector3;

ViewVolume::ViewVolume(const Vector3& position, const engine::Quaternion& rotation,
                       float verticalFov, float aspect, float nearPlane, float farPlane)
    : position_(position), inverse_(rotation.Normalized().Inverse()) {
    // The negated comparisons are also true for NaN, so a NaN aspect or plane is rejected too.
    if (!std::isfinite(verticalFov) || !std::isfinite(aspect) || !(aspect > 0.0f) ||
        !(farPlane > nearPlane)) {
        return;
    }
    const float halfVertical =
        engine::Mathf::Clamp(verticalFov, 1e-3f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad;
    tanHalfVertical_ = std::tan(halfVertical);
    tanHalfHorizontal_ = tanHalfVertical_ * aspect;
    secVertical_ = 1.0f / std::cos(halfVertical);
    // 1 / cos again, taken from the tangent because the horizontal half angle itself is never
    // computed.
    secHorizontal_ = std::sqrt(1.0f + tanHalfHorizontal_ * tanHalfHorizontal_);
    near_ = std::max(0.0f, nearPlane);
    far_ = farPlane;
    valid_ = true;
}

ViewVolume ViewVolume::Of(const engine::Camera& camera, float aspect, float maxDistance) {
    if (camera.orthographic()) {
        return {};
    }
    const engine::Transform& transform = camera.transform();
    const float far = std::min(camera.farClipPlane(), maxDistance);
    return ViewVolume(transform.position(), transform.rotation(), camera.fieldOfView(), aspect,
                      camera.nearClipPlane(), far);
}

bool ViewVolume::Sees(const Vector3& center, float radius) const {
    if (!valid_) {
        return false;
    }
    const Vector3 local = inverse_ * (center - position_);
    if (local.z + radius < near_ || local.z - radius > far_) {
        return false;
    }
    // Distance outside each side plane, scaled: |x| - z·tan ≤ r·sec means the sphere reaches in.
    if (std::fabs(local.x) - local.z * tanHalfHorizontal_ > radius * secHorizontal_) {
        return false;
    }
    // With a 60° vertical view, a sphere of radius 1 at depth 10 passes while |y| is at most 5.77
    // + 1.155, about 6.93.
    if (std::fabs(local.y) - local.z * tanHalfVertical_ > radius * secVertical_) {
        return false;
    }
    return true;
}

} // namespace kit::traffic
