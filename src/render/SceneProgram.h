#pragma once

#include <epoxy/gl.h>

#include <string>

namespace render {

/// The scene's two shader programs, the lit surfaces and the sky behind them, with their
/// uniform locations. Internal to the render layer; needs the renderer's GL context current.
///
/// Surfaces: a material colour is taken as a display colour, lit in linear light (gamma 2: the
/// caller squares it, the shader takes the square root of the result) by a sky/ground ambient,
/// Lambert diffuse and a small Blinn-Phong highlight per light, so that a surface facing a white
/// light of intensity 1 shows its material colour.
///
/// The sky has a program of its own: in one program with the surfaces, a software rasteriser
/// runs the lighting for every sky pixel too, which made the backdrop cost five times the scene.
struct SceneProgram {
    static constexpr int kMaxLights = 8;
    /// Light kinds as the surface shader reads them (`lightPosition[i].w`).
    static constexpr float kDirectional = 0.0f;
    static constexpr float kPoint = 1.0f;
    static constexpr float kSpot = 2.0f;

    GLuint surface = 0;
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint viewProjection = -1;
    /// Linear (squared) albedo and alpha.
    GLint albedo = -1;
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

    GLuint sky = 0;
    /// The camera's axes (columns right, up, forward).
    GLint skyBasis = -1;
    /// Tangents of half the horizontal and vertical fields of view.
    GLint skyTangents = -1;

    /// Compiles and links both; on failure `error` names the stage and carries the driver's log.
    bool Build(std::string* error);
    void Release();
};

} // namespace render
