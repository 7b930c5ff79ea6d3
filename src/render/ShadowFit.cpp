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
    // The box stands on a grid a step apart along all three of the sun's axes, and is a step
    // wider than the ball, so that it keeps covering the ball while the camera moves within a
    // step: the still world's map drawn through it lasts until the box steps on. The step is
    // whole texels, so that the shadows' edges stay where they were after the step too.
    const float margin = std::ceil(radius * kShadowRefitStep);
    const float half = radius + margin;
    const float texel = 2.0f * half / static_cast<float>(resolution);
    const float step = std::max(1.0f, std::round(margin / texel)) * texel;
    const auto snap = [step](float v) { return std::round(v / step) * step; };
    const float cx = engine::Vector3::Dot(centre, lightRight);
    const float cy = engine::Vector3::Dot(centre, lightUp);
    const float cz = engine::Vector3::Dot(centre, toward);
    centre = centre + lightRight * (snap(cx) - cx) + lightUp * (snap(cy) - cy) +
             toward * (snap(cz) - cz);

    const float back = half + kShadowCasterReach;
    const Matrix4 view = ViewFromPose(centre - toward * back, turn);
    const Matrix4 projection = Orthographic(half, 1.0f, 0.0f, back + half);
    shadow.active = true;
    shadow.viewProjection = projection * view;
    shadow.texelSize = texel;
    shadow.resolution = resolution;
    return shadow;
}

} // namespace render
