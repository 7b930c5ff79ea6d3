#pragma once

namespace render {

/// What a quality level spends on a frame. Level 0 is the cheapest and must hold 60 frames a
/// second on a software rasteriser; every step up adds cost.
struct RenderProfile {
    /// Side of the sun's shadow map in texels; 0 for no shadows.
    int shadowResolution = 0;
    /// Comparisons per shadowed pixel, each blending four texels: 1 gives a narrow soft edge,
    /// 2 (across the diagonal) a wider one, 4 the widest.
    int shadowTaps = 0;
    /// How far from the camera shadows reach, in world units.
    float shadowDistance = 0.0f;
    /// Metal and lacquer reflect the sky; without, they reflect a flat ambient.
    bool reflections = false;
    /// Lacquer (car paint) shows its own sharp highlight of each light besides its mirror
    /// image.
    bool lacquer = false;
    /// Whether bloom, the colour grade and light shafts may run (as the player switched them).
    bool postEffects = false;
    /// Share of the camera's far plane drawn.
    float drawDistance = 1.0f;
    /// Materials' patterns (rock strata, snow's glints) are drawn; without, their surfaces are
    /// plain.
    bool patterns = false;
    /// Beyond this distance (world units) a model with a lighter build (a traffic car's body)
    /// is drawn in it.
    float lighterModelDistance = 0.0f;
    /// The light is worked out at each vertex and blended across the triangles, instead of at
    /// each pixel: a software rasteriser then spends on a pixel little more than its depth test.
    /// Highlights on large flat faces soften; such a level draws no shadows and no patterns.
    bool vertexLighting = false;

    /// The profile of quality level `level`; levels below 0 get level 0's, above 3 level 3's.
    static RenderProfile ForLevel(int level);
};

} // namespace render
