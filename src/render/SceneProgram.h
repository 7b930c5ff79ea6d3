#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <string>

namespace render {

/// The scene's shader programs, the lit surfaces, the sky behind them and the sun's shadow
/// depth, with their uniform locations. Internal to the render layer; needs the renderer's GL
/// context current.
///
/// Light is worked out in linear light: material colours arrive decoded from sRGB, the sky
/// lights every surface from above and below and is mirrored by metal and lacquer, the sun
/// (the first directional light) casts the shadow, and the result is tone-mapped (unchanged up
/// to a knee, rolled off above it with the hue kept) and encoded to sRGB. A surface facing a
/// white light of intensity 1 with a third of the sky's light beside it shows its material
/// colour, so colours picked on screen read the same on the car.
///
/// The sky has a program of its own: in one program with the surfaces, a software rasteriser
/// runs the lighting for every sky pixel too, which made the backdrop cost five times the scene.
/// Emissive terms belong after the lighting sum and before the haze, in linear light.
struct SceneProgram {
    static constexpr int kMaxLights = 8;
    /// Texture unit of the shadow map.
    static constexpr int kShadowUnit = 1;
    /// Quality levels, each with a surface program of its own.
    static constexpr int kQualityLevels = 4;
    /// The patterns a material may ask for, each a program of its own at the levels that draw
    /// patterns (`RenderProfile::patterns`): only the surfaces that show one pay for it.
    enum Pattern { kPlain = 0, kStrata = 1, kSparkle = 2, kPatterns = 3 };

    /// The sky's uniforms, which the surfaces share with the backdrop (they light and mirror
    /// with the sky).
    struct SkyUniforms {
        GLint zenith = -1;
        GLint horizon = -1;
        GLint ground = -1;
        /// Toward the sun, unit length.
        GLint sunToward = -1;
        GLint sunColor = -1;
    };

    /// The lit surfaces as one quality level draws them. What a level leaves out (shadow
    /// lookups, the sky's mirror image, the lacquer's highlight) is compiled out rather than
    /// skipped by a branch: a software rasteriser pays for every instruction of a shader, taken
    /// or not.
    struct Surface {
        GLuint program = 0;
        GLint model = -1;
        GLint normalMatrix = -1;
        GLint viewProjection = -1;
        /// Linear albedo and alpha.
        GLint albedo = -1;
        /// x metallic, y roughness, z clear coat.
        GLint surfaceParams = -1;
        /// The strength of the program's pattern (strata or sparkle).
        GLint pattern = -1;
        /// The material's own glow, linear (car lamps).
        GLint emission = -1;
        GLint cameraPosition = -1;
        /// x where the haze starts, y where it hides everything (the far plane).
        GLint haze = -1;
        /// Lights 0 to this count - 1 are directional (the sun first), the rest point or spot
        /// lights.
        GLint directionalCount = -1;
        GLint lightCount = -1;
        /// xyz position (w unused).
        GLint lightPosition = -1;
        /// The way the light travels.
        GLint lightDirection = -1;
        /// Colour times intensity.
        GLint lightColor = -1;
        /// x range, y cosine of half the spot cone (below -1 for a point light).
        GLint lightParams = -1;
        /// 0 when light 0 is the sun, which the shadow map darkens; -1 without a sun.
        GLint sunIndex = -1;
        GLint shadowMatrix = -1;
        GLint shadowMap = -1;
        /// 1 while the shadow map holds this frame's shadows, 0 to draw without.
        GLint shadowed = -1;
        /// x one texel in map units, y the world offset along the normal against acne.
        GLint shadowParams = -1;
        SkyUniforms sky;
    };
    /// Which lights a surface program takes: the sun (or the one directional light) alone, the
    /// directional lights alone, or any mix of lights. A software rasteriser runs a loop's body
    /// at least once for every pixel, even when the loop has nothing to do, so a scene lit by
    /// its sun alone draws with programs that have no loops over the other lights, and one lit
    /// by suns and fills with programs that have no loop over lamps.
    enum Lights { kSunOnly = 0, kDirectionalOnly = 1, kAnyLights = 2, kLightSets = 3 };
    /// The set that takes all of a frame's `lightCount` lights, `directionalCount` of them
    /// directional.
    static Lights LightsOf(int lightCount, int directionalCount) {
        return lightCount == 1 && directionalCount == 1 ? kSunOnly
               : lightCount == directionalCount         ? kDirectionalOnly
                                                        : kAnyLights;
    }

    /// One surface program per light set, quality level and pattern, each built from
    /// `RenderProfile::ForLevel`; levels without patterns have the plain program only.
    std::array<std::array<std::array<Surface, kPatterns>, kQualityLevels>, kLightSets> surfaces;

    /// The surface program of quality level `level` (clamped to the levels there are) for
    /// `pattern` and `lights`: the plain one at a level that draws no patterns.
    const Surface& SurfaceFor(int level, Pattern pattern = kPlain,
                              Lights lights = kAnyLights) const {
        const auto& programs =
            surfaces[static_cast<std::size_t>(lights)]
                    [static_cast<std::size_t>(level <= 0                ? 0
                                              : level >= kQualityLevels ? kQualityLevels - 1
                                                                        : level)];
        const Surface& wanted = programs[static_cast<std::size_t>(pattern)];
        return wanted.program != 0 ? wanted : programs[kPlain];
    }
    /// The pattern a material's surface settings ask for.
    static Pattern PatternOf(float strata, float sparkle) {
        return strata > 0.0f ? kStrata : sparkle > 0.0f ? kSparkle : kPlain;
    }

    /// The sky behind the scene: drawn over the screen's triangle and worked out at every
    /// pixel, or over the screen's grid (`MeshBuffers::BindSkyGrid`) and worked out at its
    /// corners, all but the sun's disc.
    struct Backdrop {
        GLuint program = 0;
        /// The camera's axes (columns right, up, forward).
        GLint basis = -1;
        /// Tangents of half the horizontal and vertical fields of view.
        GLint tangents = -1;
        SkyUniforms sky;
    };
    Backdrop sky;
    /// For the levels that light their surfaces at the vertices (`RenderProfile`).
    Backdrop gridSky;

    GLuint depth = 0;
    GLint depthModel = -1;
    GLint depthViewProjection = -1;

    /// Compiles and links them all; on failure `error` names the stage and carries the
    /// driver's log.
    bool Build(std::string* error);
    void Release();
};

} // namespace render
