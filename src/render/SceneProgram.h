#pragma once

#include <epoxy/gl.h>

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
    /// Light kinds as the surface shader reads them (`lightPosition[i].w`).
    static constexpr float kDirectional = 0.0f;
    static constexpr float kPoint = 1.0f;
    static constexpr float kSpot = 2.0f;
    /// Texture unit of the shadow map.
    static constexpr int kShadowUnit = 1;

    GLuint surface = 0;
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint viewProjection = -1;
    /// Linear albedo and alpha.
    GLint albedo = -1;
    /// x metallic, y roughness, z clear coat.
    GLint surfaceParams = -1;
    GLint emission = -1;
    GLint cameraPosition = -1;
    /// x where the haze starts, y where it hides everything (the far plane).
    GLint haze = -1;
    GLint lightCount = -1;
    /// xyz position, w the kind.
    GLint lightPosition = -1;
    /// The way the light travels.
    GLint lightDirection = -1;
    /// Colour times intensity.
    GLint lightColor = -1;
    /// x range, y cosine of half the spot cone.
    GLint lightParams = -1;
    /// Index of the sun among the lights (-1 for none): the light the shadow map darkens.
    GLint sunIndex = -1;
    GLint shadowMatrix = -1;
    GLint shadowMap = -1;
    /// 0 no shadow, 1 one comparison, 4 or 9 for soft edges.
    GLint shadowTaps = -1;
    /// x one texel in map units, y the world offset along the normal against acne.
    GLint shadowParams = -1;
    /// 1 when metal and lacquer mirror the sky, 0 when they take the flat ambient.
    GLint reflections = -1;

    GLuint sky = 0;
    /// The camera's axes (columns right, up, forward).
    GLint skyBasis = -1;
    /// Tangents of half the horizontal and vertical fields of view.
    GLint skyTangents = -1;

    /// The sky's uniforms, which both programs have (surfaces light and mirror with the sky).
    struct SkyUniforms {
        GLint zenith = -1;
        GLint horizon = -1;
        GLint ground = -1;
        /// Toward the sun, unit length.
        GLint sunToward = -1;
        GLint sunColor = -1;
    };
    SkyUniforms surfaceSky;
    SkyUniforms skySky;

    GLuint depth = 0;
    GLint depthModel = -1;
    GLint depthViewProjection = -1;

    /// Compiles and links all three; on failure `error` names the stage and carries the
    /// driver's log.
    bool Build(std::string* error);
    void Release();
};

} // namespace render
