#include "render/ShadowFit.h"

#include "engine/math/Quaternion.h"
#include "render/SceneWalk.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render {

ShadowView FitSunShadow(const CameraView& camera, const engine::Vector3& sunDirection,
                        float distance, int resolution) {
    ShadowView shadow;
    const float length = sunDirection.Magnitude();
    if (!camera.found || camera.orthographic || !(distance > 0.0f) || resolution <= 0 ||
        !(length > 1e-6f)) {
        return shadow;
    }
    const engine::Vector3 toward = sunDirection * (1.0f / length);

    // The ball round the view's slice from the camera out to `distance`: its far corners and
    // the camera itself.
    const engine::Vector3 forward = camera.rotation * engine::Vector3::Forward;
    const engine::Vector3 right = camera.rotation * engine::Vector3::Right;
    const engine::Vector3 up = camera.rotation * engine::Vector3::Up;
    const float farDistance = std::min(distance, camera.farPlane);
    std::array<engine::Vector3, 5> points{camera.position};
    for (int i = 0; i < 4; ++i) {
        const float sx = (i & 1) != 0 ? 1.0f : -1.0f;
        const float sy = (i & 2) != 0 ? 1.0f : -1.0f;
        points[static_cast<std::size_t>(i + 1)] =
            camera.position +
            (forward + right * (sx * camera.tanHalfWidth) + up * (sy * camera.tanHalfHeight)) *
                farDistance;
    }
    engine::Vector3 centre = engine::Vector3::Zero;
    for (const engine::Vector3& p : points) {
        centre = centre + p;
    }
    centre = centre * (1.0f / static_cast<float>(points.size()));
    float radius = 0.0f;
    for (const engine::Vector3& p : points) {
        radius = std::max(radius, (p - centre).Magnitude());
    }
    // A radius in whole metres keeps the texel size, and so the snapping below, steady.
    radius = std::ceil(radius);

    const engine::Vector3 helperUp =
        std::fabs(toward.y) > 0.99f ? engine::Vector3::Forward : engine::Vector3::Up;
    const engine::Quaternion turn = engine::Quaternion::LookRotation(toward, helperUp);
    const engine::Vector3 lightRight = turn * engine::Vector3::Right;
    const engine::Vector3 lightUp = turn * engine::Vector3::Up;
    const float texel = 2.0f * radius / static_cast<float>(resolution);
    const auto snap = [texel](float v) { return std::round(v / texel) * texel; };
    const float cx = engine::Vector3::Dot(centre, lightRight);
    const float cy = engine::Vector3::Dot(centre, lightUp);
    centre = centre + lightRight * (snap(cx) - cx) + lightUp * (snap(cy) - cy);

    const float back = radius + kShadowCasterReach;
    const Matrix4 view = ViewFromPose(centre - toward * back, turn);
    const Matrix4 projection = Orthographic(radius, 1.0f, 0.0f, back + radius);
    shadow.active = true;
    shadow.viewProjection = projection * view;
    shadow.texelSize = texel;
    shadow.resolution = resolution;
    return shadow;
}

} // namespace render
