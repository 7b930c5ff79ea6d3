#pragma once

#include "engine/math/Vector3.h"
#include "render/Matrices.h"

namespace render {

struct CameraView;

/// Where the sun's shadow map lies: an orthographic view along the sunlight that covers the
/// camera's view out to a distance, and the casters up sunlight of it.
struct ShadowView {
    /// False when the frame draws no shadows (the quality level, no camera, no sun).
    bool active = false;
    /// World to the shadow map's clip space (x, y, depth each -1 to 1 inside the map).
    Matrix4 viewProjection = Matrix4::Identity();
    /// Side of one shadow-map texel in world units.
    float texelSize = 0.0f;
    int resolution = 0;
};

/// How far up sunlight of the covered ball casters still throw a shadow into it, in world
/// units: tall buildings and slopes beside the road.
inline constexpr float kShadowCasterReach = 60.0f;

/// The grid the shadow box stands on, as a share of the covered ball's radius: the box is that
/// much wider than the ball (its texels that much coarser) and is fitted again only when the
/// camera's view has moved a step.
inline constexpr float kShadowRefitStep = 0.25f;

/// Fits a `resolution`-square shadow map round the part of `camera`'s view nearer than
/// `distance`, lit along `sunDirection` (the way the light travels, unit length). The map's
/// centre moves in steps of whole texels (see `kShadowRefitStep`), so that the shadows' edges
/// stand still and the map's view stays the same while the camera moves within a step.
/// Inactive for an orthographic camera, a non-positive distance or resolution, or a sun
/// direction of zero length.
ShadowView FitSunShadow(const CameraView& camera, const engine::Vector3& sunDirection,
                        float distance, int resolution);

} // namespace render
