#pragma once

#include <epoxy/gl.h>
#include <string>

namespace render {

/// The one shader program every draw uses, the lit surfaces and the sky behind them, with its
/// uniform locations. Internal to the render layer; needs the renderer's GL context current.
///
/// Surfaces: material colours are taken as display (sRGB) colours, lit in linear space
/// (a sky/ground ambient, Lambert diffuse and a Blinn-Phong highlight per light) and encoded
/// back, so a surface facing a white light of intensity 1 shows its material colour.
struct SceneProgram {
    static constexpr int kMaxLights = 8;
    /// Light kinds as the shader reads them (`lightPosition[i].w`).
    static constexpr float kDirectional = 0.0f;
    static constexpr float kPoint = 1.0f;
    static constexpr float kSpot = 2.0f;

    GLuint id = 0;
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint viewProjection = -1;
    GLint color = -1;
    GLint cameraPosition = -1;
    /// 1 draws the sky from the full-screen triangle, 0 a lit surface.
    GLint sky = -1;
    /// The camera's axes (columns right, up, forward).
    GLint skyBasis = -1;
    /// Tangents of half the horizontal and vertical fields of view.
    GLint skyTangents = -1;
    GLint lightCount = -1;
    /// xyz position, w the kind.
    GLint lightPosition = -1;
    /// The way the light travels.
    GLint lightDirection = -1;
    /// Colour times intensity.
    GLint lightColor = -1;
    /// x range, y cosine of half the spot cone.
    GLint lightParams = -1;

    /// Compiles and links; on failure `error` names the stage and carries the driver's log.
    bool Build(std::string* error);
    void Release();
};

} // namespace render
