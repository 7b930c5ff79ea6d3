#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace kit::traffic {

/// What a perspective camera sees: its view frustum, cut off at a distance. Traffic uses it to
/// keep cars from appearing or vanishing in front of the player.
///
/// The engine's camera has no aspect ratio of its own (the window decides it), so the volume
/// takes one; a wider guess only makes it more careful.
class ViewVolume {
public:
    /// A volume that sees nothing (no camera).
    ViewVolume() = default;
    /// `verticalFov` in degrees; `aspect` width over height; `near`/`far` in metres.
    ViewVolume(const engine::Vector3& position, const engine::Quaternion& rotation,
               float verticalFov, float aspect, float nearPlane, float farPlane);
    /// The view of `camera` (orthographic cameras are taken as seeing nothing), cut off at
    /// `maxDistance` when that is nearer than its far plane.
    static ViewVolume Of(const engine::Camera& camera, float aspect, float maxDistance);

    /// Whether any part of the sphere may be seen (a conservative test: near the frustum's
    /// edges it may answer yes for a sphere just outside).
    bool Sees(const engine::Vector3& center, float radius) const;
    bool valid() const { return valid_; }

private:
    engine::Vector3 position_;
    engine::Quaternion inverse_;
    float tanHalfVertical_ = 0.0f;
    float tanHalfHorizontal_ = 0.0f;
    float secVertical_ = 1.0f; // 1 / cos(half angle): widens the planes by a sphere's radius
    float secHorizontal_ = 1.0f;
    float near_ = 0.0f;
    float far_ = 0.0f;
    bool valid_ = false;
};

} // namespace kit::traffic
