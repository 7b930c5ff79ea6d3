/*
 * Draws one frame of the scene with OpenGL. A walk over the engine gathers the camera, lights and
 * draw items on the CPU; then come the sun's shadow map, the opaque surfaces, the sky, dynamic
 * meshes, transparent surfaces and particles, and the picture is resolved and composed into the
 * framebuffer the caller had bound. The quality level picks the distances, shadow size, shader
 * programs and post effects. Light, sky and camera uniforms are set once per program and frame,
 * material uniforms for every item. The GL objects exist between a successful Initialize and
 * Shutdown, and all three calls need the same context current.
 */
#include "render/SceneRenderer.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "render/DynamicMeshPass.h"
#include "render/MeshBuffers.h"
#include "render/ParticlePass.h"
#include "render/PostEffects.h"
#include "render/RenderProfile.h"
#include "render/RenderTarget.h"
#include "render/SceneProgram.h"
#include "render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace render {

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Share of the far plane's distance where the haze begins.
constexpr float kHazeStart = 0.5f;

// The sky's light (linear): overhead, at the horizon (where distant surfaces fade into it) and
// below the horizon.
constexpr std::array<float, 3> kSkyZenith = {0.085f, 0.23f, 0.60f};
constexpr std::array<float, 3> kSkyHorizon = {0.60f, 0.70f, 0.82f};
constexpr std::array<float, 3> kSkyGround = {0.09f, 0.10f, 0.13f};

// Shown where no camera draws.
constexpr std::array<float, 3> kNoCameraColor = {0.05f, 0.05f, 0.06f};

// A null answer becomes an empty string, which Initialize takes to mean that no context is
// current.
std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// "4.5 (Core Profile) Mesa 22.3.6" -> 45; 0 when it does not start with a version.
int VersionNumber(std::string_view text) {
    int major = 0;
    int minor = 0;
    std::size_t i = 0;
    // The bound on `major` ends the loop after three digits at the latest, so a long run of digits
    // cannot overflow the int.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && major < 100; ++i) {
        major = major * 10 + (text[i] - '0');
    }
    // Text that does not open with digits, a dot and one more character gives 0, which fails any
    // minimum version; "OpenGL ES 3.2" ends here with i == 0.
    if (i == 0 || i >= text.size() || text[i] != '.' || i + 1 >= text.size()) {
        return 0;
    }
    const char m = text[i + 1];
    if (m < '0' || m > '9') {
        return 0;
    }
    minor = m - '0';
    return major * 10 + minor;
}

// Whether the framebuffer bound for drawing has a depth buffer to draw the scene against.
bool DrawTargetHasDepth(GLint target) {
    // The window's own framebuffer (0) and framebuffer objects name their depth buffer
    // differently, and GL reports an error for the wrong name. The query reads whatever is bound
    // for drawing, so `target` has to be that binding.
    const GLenum attachment = target == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // With nothing attached, asking for the depth size would itself be a GL error.
    if (type == GL_NONE) {
        return false;
    }
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    // Fewer than 16 bits counts as no depth, which sends the scene to an off-screen target
    // instead.
    return bits >= 16;
}

// sRGB-encoded colour channel to linear light (the 2.2 power, which the display side undoes).
float Linear(float c) {
    // A negative base with a fractional exponent gives NaN, so anything at or below 0 becomes
    // black. 0.5 becomes about 0.22; values above 1 are not clamped, so 2 becomes about 4.6.
    return c > 0.0f ? std::pow(c, 2.2f) : 0.0f;
}

// The way toward the sun, and its light, for the sky; a sun overhead-behind for a frame
// without one.
struct SkyLight {
    engine::Vector3 toward{0.0f, 0.8f, -0.6f};
    engine::Color color = engine::Color::White;
};

// A light's direction is the way it travels, so it is turned round to point at the sun. A negative
// sun index means there is none, and the defaults stand. `toward` is not normalized here; the
// users of the result do that.
SkyLight SkyLightOf(const SceneWalk& walk) {
    SkyLight sky;
    if (walk.sun() >= 0) {
        const LightItem& sun = walk.lights()[static_cast<std::size_t>(walk.sun())];
        sky.toward = sun.direction * -1.0f;
        sky.color = sun.color;
    }
    return sky;
}

} // namespace

// Everything tied to the GL context, behind one pointer, so a null `gpu_` means the renderer is
// not set up.
struct SceneRenderer::Gpu {
    SceneProgram program;
    MeshBuffers meshes;
    RenderTarget target;
    ShadowMap shadow;
    PostEffects post;
    DynamicMeshPass dynamicMeshes;
    ParticlePass particles;
    // The driver's limit, kept at 1 or more so that it can serve as the upper bound when the
    // requested sample count is clamped.
    int maxSamples = 1;
    // Each warning is logged once per Initialize, not every frame; a new Gpu clears both flags.
    bool warnedTarget = false;
    bool warnedPost = false;

    // The surface programs of this frame's level, each set up on its first use in the frame.
    struct Programs {
        int level = 0;
        SceneProgram::Lights lights = SceneProgram::kAnyLights;
        // Whether a pattern's program already has this frame's uniforms. GL keeps uniform values
        // in the program object, so coming back to a program needs no second upload.
        std::array<bool, SceneProgram::kPatterns> ready{};
        // The surface program in use, or null once other code has called glUseProgram.
        const SceneProgram::Surface* current = nullptr;
    };

    // Switches programs only when the item needs another one than the last, then fills in the
    // frame's uniforms if this program has not had them yet. The glUseProgram call has to come
    // first, since glUniform writes to the program in use.
    const SceneProgram::Surface& Use(Programs& programs, SceneProgram::Pattern pattern,
                                     const SceneWalk& walk, bool shadowed) {
        const SceneProgram::Surface& lit =
            program.SurfaceFor(programs.level, pattern, programs.lights);
        if (&lit != programs.current) {
            glUseProgram(lit.program);
            programs.current = &lit;
            // SurfaceFor falls back to the plain program at levels without patterns, so the flag
            // follows the program received, not the pattern asked for. There a strata item and a
            // plain item share the plain slot, and the uniforms are uploaded once.
            const auto slot = static_cast<std::size_t>(
                &lit == &program.SurfaceFor(programs.level, SceneProgram::kPlain, programs.lights)
                    ? SceneProgram::kPlain
                    : pattern);
            if (!programs.ready[slot]) {
                SetSurfaceUniforms(lit, walk, shadowed);
                programs.ready[slot] = true;
            }
        }
        return lit;
    }

    // Draws one item, opaque or transparent; blending, culling and depth state are the caller's to
    // set beforehand.
    void Draw(Programs& programs, const SceneWalk& walk, bool shadowed, const DrawItem& item,
              int& drawCalls) {
        const MeshBuffers::Range range = meshes.Bind(item.mesh, item.subMesh);
        // An empty range leaves before any program switch and is not counted as a draw call.
        if (range.indexCount == 0) {
            return;
        }
        const SceneProgram::Pattern pattern =
            SceneProgram::PatternOf(item.surface.strata, item.surface.sparkle);
        const SceneProgram::Surface& lit = Use(programs, pattern, walk, shadowed);
        // Strata wins when both are asked for: strata 0.3 with sparkle 0.5 picks kStrata and sends
        // 0.3. A program without this uniform has location -1, which GL ignores.
        glUniform1f(lit.pattern,
                    pattern == SceneProgram::kStrata ? item.surface.strata : item.surface.sparkle);
        glUniformMatrix4fv(lit.model, 1, GL_FALSE, item.model.m.data());
        glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, item.normalMatrix.m.data());
        // Alpha is coverage rather than light, so it skips the sRGB decoding.
        glUniform4f(lit.albedo, Linear(item.color.r), Linear(item.color.g), Linear(item.color.b),
                    item.color.a);
        glUniform3f(lit.surfaceParams, item.surface.metallic, item.surface.roughness,
                    item.surface.clearCoat);
        glUniform3f(lit.emission, Linear(item.emission.r), Linear(item.emission.g),
                    Linear(item.emission.b));
        // GL takes the index buffer offset in a pointer argument.
        glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(range.indexOffset));
        ++drawCalls;
    }

    // The sun's depth from its side: the still casters into their own map when it must be
    // drawn again, then a copy of it with the moving casters over it into the frame's map.
    void DrawShadowMap(const SceneWalk& walk, const ShadowMap::Plan& plan, int& drawCalls) {
        // Leaves a shadow framebuffer bound and the viewport at the map's size; Render sets both
        // again before the scene is drawn.
        const ShadowView& view = walk.shadow();
        glViewport(0, 0, shadow.size(), shadow.size());
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Both faces: thin parts (a roof slab, a leaf) have no back to cast from.
        glDisable(GL_CULL_FACE);
        // Pushes the stored depth slightly away from the sun, more on steep slopes, so that lit
        // faces do not shadow themselves. The offset along the normal in SetSurfaceUniforms works
        // toward the same end.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(program.depth);
        glUniformMatrix4fv(program.depthViewProjection, 1, GL_FALSE, view.viewProjection.m.data());
        if (plan.redrawStill) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow.stillFramebuffer());
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(plan.still, drawCalls);
        }
        if (plan.redrawFrame) {
            // The blit needs the read binding for the still map, so the caller's binding is kept
            // and put back right after.
            GLint read = 0;
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, shadow.stillFramebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow.framebuffer());
            // The copy covers the whole map, so no clear is needed before it. GL accepts only
            // GL_NEAREST for depth.
            glBlitFramebuffer(0, 0, shadow.size(), shadow.size(), 0, 0, shadow.size(),
                              shadow.size(), GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
            // These are depth-tested against the copied still casters, so the nearer of the two
            // remains in each texel.
            DrawCasters(plan.moving, drawCalls);
        }
        // Left on, the offset would also shift the depth of the scene's own surfaces.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Expects the depth program in use, its view-projection set and the target map bound; only the
    // model matrix changes from caster to caster.
    void DrawCasters(const std::vector<const DrawItem*>& casters, int& drawCalls) {
        for (const DrawItem* item : casters) {
            const MeshBuffers::Range range = meshes.Bind(item->mesh, item->subMesh);
            if (range.indexCount == 0) {
                continue;
            }
            glUniformMatrix4fv(program.depthModel, 1, GL_FALSE, item->model.m.data());
            glDrawElements(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(range.indexOffset));
            ++drawCalls;
        }
    }

    // Writes to the program in use. Surfaces and backdrop both get their sky from here, so haze
    // and mirrored sky match the sky drawn behind them.
    static void SetSky(const SceneProgram::SkyUniforms& at, const SkyLight& sun) {
        glUniform3f(at.zenith, kSkyZenith[0], kSkyZenith[1], kSkyZenith[2]);
        glUniform3f(at.horizon, kSkyHorizon[0], kSkyHorizon[1], kSkyHorizon[2]);
        glUniform3f(at.ground, kSkyGround[0], kSkyGround[1], kSkyGround[2]);
        const engine::Vector3 toward = sun.toward.Normalized();
        glUniform3f(at.sunToward, toward.x, toward.y, toward.z);
        glUniform3f(at.sunColor, sun.color.r, sun.color.g, sun.color.b);
    }

    static void SetSkyUniforms(const SceneProgram::Backdrop& backdrop, const CameraView& camera) {
        const engine::Vector3 right = camera.rotation * engine::Vector3::Right;
        const engine::Vector3 up = camera.rotation * engine::Vector3::Up;
        const engine::Vector3 forward = camera.rotation * engine::Vector3::Forward;
        // GL reads the nine floats column by column, so listing right, up and forward in turn
        // makes them the matrix's columns.
        const std::array<float, 9> basis = {right.x, right.y,   right.z,   up.x,     up.y,
                                            up.z,    forward.x, forward.y, forward.z};
        glUniformMatrix3fv(backdrop.basis, 1, GL_FALSE, basis.data());
        glUniform2f(backdrop.tangents, camera.tanHalfWidth, camera.tanHalfHeight);
    }

    // The part of a surface program's uniforms that stays the same for the whole frame; `lit` must
    // be the program in use. Draw adds what differs from item to item.
    void SetSurfaceUniforms(const SceneProgram::Surface& lit, const SceneWalk& walk,
                            bool shadowed) const {
        const CameraView& camera = walk.camera();
        SetSky(lit.sky, SkyLightOf(walk));
        const ShadowView& view = walk.shadow();
        glUniform1i(lit.shadowed, shadowed ? 1 : 0);
        glUniform1i(lit.shadowMap, SceneProgram::kShadowUnit);
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, view.viewProjection.m.data());
        // The first value is one texel as a share of the map, 1/2048 for a map of 2048, and the
        // test keeps a resolution of 0 from dividing. The second is one and a half texels, so a
        // texelSize of 0.04 gives an offset of 0.06.
        glUniform2f(lit.shadowParams,
                    view.resolution > 0 ? 1.0f / static_cast<float>(view.resolution) : 0.0f,
                    shadowed ? 1.5f * view.texelSize : 0.0f);
        glActiveTexture(GL_TEXTURE0 + SceneProgram::kShadowUnit);
        // Without shadows the unit is emptied, so no earlier map stays bound. Unit 0 is made
        // active again afterwards, so later texture binds do not land on the shadow map's unit.
        glBindTexture(GL_TEXTURE_2D, shadowed ? shadow.texture() : 0);
        glActiveTexture(GL_TEXTURE0);
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, camera.viewProjection.m.data());
        glUniform3f(lit.cameraPosition, camera.position.x, camera.position.y, camera.position.z);
        // With a far plane at 400 the haze begins at 200 and is complete at 400.
        glUniform2f(lit.haze, kHazeStart * camera.farPlane, camera.farPlane);

        // The shader takes the directional lights first, the sun leading, then the local ones.
        constexpr int kMax = SceneProgram::kMaxLights;
        const std::vector<LightItem>& lights = walk.lights();
        // Indices into the walk's lights in the order the shader wants. For point, directional,
        // spot, sun (index 3) the result is 3, 1, 0, 2.
        std::array<int, kMax> order{};
        int count = 0;
        if (walk.sun() >= 0) {
            order[static_cast<std::size_t>(count++)] = walk.sun();
        }
        // Two passes over the list, directional lights first and then point and spot lights,
        // skipping the sun placed above. Lights past kMaxLights are dropped, so the sun is never
        // lost and local lights go before directional ones.
        for (const bool directional : {true, false}) {
            for (std::size_t i = 0; i < lights.size() && count < kMax; ++i) {
                const bool isDirectional = lights[i].type == engine::LightType::Directional;
                if (isDirectional == directional && static_cast<int>(i) != walk.sun()) {
                    order[static_cast<std::size_t>(count++)] = static_cast<int>(i);
                }
            }
        }
        // Zero-filled and uploaded at full length, so slots past `count` do not keep an earlier
        // frame's light.
        std::array<float, 4 * kMax> positions{};
        std::array<float, 3 * kMax> directions{};
        std::array<float, 3 * kMax> colors{};
        std::array<float, 4 * kMax> params{};
        int directionalCount = 0;
        for (int i = 0; i < count; ++i) {
            const LightItem& light =
                lights[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
            // Positions and params take four floats per light, directions and colours three: light
            // 2 starts at 8 in the former and at 6 in the latter.
            const auto p = static_cast<std::size_t>(4 * i);
            const auto d = static_cast<std::size_t>(3 * i);
            // spotAngle is the whole cone in degrees, so 60 gives the cosine of 30, about 0.87.
            const bool spot = light.type == engine::LightType::Spot;
            if (light.type == engine::LightType::Directional) {
                ++directionalCount;
            }
            positions[p] = light.position.x;
            positions[p + 1] = light.position.y;
            positions[p + 2] = light.position.z;
            directions[d] = light.direction.x;
            directions[d + 1] = light.direction.y;
            directions[d + 2] = light.direction.z;
            colors[d] = light.color.r;
            colors[d + 1] = light.color.g;
            colors[d + 2] = light.color.b;
            params[p] = light.range;
            // A point light shines every way: its cone's edge below any cosine.
            params[p + 1] =
                spot ? std::cos(0.5f * light.spotAngle * engine::Mathf::Deg2Rad) : -2.0f;
        }
        // The sun's place in `order`, not in the walk's list: it was put first, so its index is 0.
        glUniform1i(lit.sunIndex, walk.sun() >= 0 ? 0 : -1);
        glUniform1i(lit.directionalCount, directionalCount);
        glUniform1i(lit.lightCount, count);
        glUniform4fv(lit.lightPosition, kMax, positions.data());
        glUniform3fv(lit.lightDirection, kMax, directions.data());
        glUniform3fv(lit.lightColor, kMax, colors.data());
        glUniform4fv(lit.lightParams, kMax, params.data());
    }
};

// The constructor and destructor are defined here because the smart pointer to Gpu needs the
// complete type, which only this translation unit has.
SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() = default;

// May be called again: Shutdown first drops the earlier set-up. The new one is built in a local
// and moved into `gpu_` only once everything has succeeded, so after a failure Render draws
// nothing. `error` may be null.
bool SceneRenderer::Initialize(std::string* error) {
    Shutdown();
    const auto fail = [error](std::string text) {
        if (error != nullptr) {
            *error = std::move(text);
        }
        return false;
    };
    const std::string version = GlString(GL_VERSION);
    if (version.empty()) {
        return fail("The renderer needs a current OpenGL context, and there is none.");
    }
    const std::string renderer = GlString(GL_RENDERER);
    // Checked before the number, because an ES version string starts with text, would parse as 0
    // and would get the less fitting message below.
    if (version.rfind("OpenGL ES", 0) == 0) {
        return fail("The renderer needs desktop OpenGL 3.3 or later; this context is " + version +
                    " (" + renderer + ").");
    }
    // 3.3 parses as 33. A version that cannot be read parses as 0 and is refused too.
    if (VersionNumber(version) < 33) {
        return fail("The renderer needs OpenGL 3.3 or later; this context offers " + version +
                    " (" + renderer + ").");
    }
    auto gpu = std::make_unique<Gpu>();
    std::string detail;
    if (!gpu->program.Build(&detail)) {
        return fail("The renderer could not be set up: " + detail + ".");
    }
    // The chain stops at the first stage that fails, so `detail` comes from that stage.
    if (!gpu->meshes.Build(walk_.library(), &detail) || !gpu->post.Build(&detail) ||
        !gpu->dynamicMeshes.Build(&detail) || !gpu->particles.Build(&detail)) {
        gpu->dynamicMeshes.Release();
        gpu->post.Release();
        gpu->meshes.Release();
        gpu->program.Release();
        return fail("The renderer could not be set up: " + detail + ".");
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    gpu->maxSamples = std::max(1, static_cast<int>(maxSamples));
    gpu_ = std::move(gpu);
    return true;
}

// Draws into the framebuffer bound on entry and binds it again at the end. The stats are cleared
// before the early return, so a skipped frame does not show the last frame's numbers.
void SceneRenderer::Render(engine::Engine& engine, int width, int height) {
    stats_ = FrameStats{};
    // The size test also keeps the aspect ratio below from dividing by zero.
    if (gpu_ == nullptr || width <= 0 || height <= 0) {
        return;
    }
    Gpu& gpu = *gpu_;
    const Clock::time_point start = Clock::now();
    const RenderProfile profile = RenderProfile::ForLevel(engine.quality().level());
    const engine::QualitySettings::Effects& effects = engine.quality().effects();
    WalkOptions options;
    options.drawDistance = profile.drawDistance;
    options.shadowDistance = profile.shadowDistance;
    options.shadowResolution = profile.shadowResolution;
    options.qualityLevel = engine.quality().level();
    options.lighterModelDistance = profile.lighterModelDistance;
    // Everything read from `walk_` further down, from the camera to the model library, is this
    // frame's only after this call. The casts matter: 1920 / 1080 in integers would give an aspect
    // ratio of 1.
    walk_.Collect(engine, static_cast<float>(width) / static_cast<float>(height), options);
    const Clock::time_point walked = Clock::now();

    GLint drawTarget = 0;
    GLint readTarget = 0;
    // The caller's target need not be framebuffer 0, so both bindings are asked for rather than
    // assumed.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawTarget);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readTarget);
    const CameraView& camera = walk_.camera();

    // The post effects draw the scene into a texture of their own and compose it into the
    // window's buffer; without them the scene goes to the window (or a multisampled target).
    bool post = camera.found && profile.postEffects &&
                (effects.bloom || effects.colorGrading || effects.lightShafts);
    // When the effects' targets cannot be had, the frame is still drawn, straight toward the
    // caller's buffer.
    if (post && !gpu.post.Ensure(width, height)) {
        post = false;
        if (!gpu.warnedPost) {
            gpu.warnedPost = true;
            engine.log().Warning("Renderer: no targets for the post effects at " +
                                 std::to_string(width) + "x" + std::to_string(height) +
                                 "; drawing without them");
        }
    }
    const GLuint sceneTarget = post ? gpu.post.sceneFramebuffer() : static_cast<GLuint>(drawTarget);

    // Multisampling, or a window framebuffer without depth, means drawing off-screen and
    // blitting the result across; otherwise the scene goes straight into its target.
    const int samples = std::clamp(engine.quality().antiAliasing(), 1, gpu.maxSamples);
    // With post effects the scene goes to their own framebuffer, so the caller's depth buffer does
    // not matter.
    const bool directOk = samples == 1 && (post || DrawTargetHasDepth(drawTarget));
    bool offscreen = false;
    stats_.samples = 1;
    if (directOk) {
        // Gives the off-screen target's memory back once the settings no longer call for it.
        gpu.target.Release();
    } else if (gpu.target.Ensure(width, height, samples)) {
        offscreen = true;
        stats_.samples = samples;
    } else {
        if (!gpu.warnedTarget) {
            gpu.warnedTarget = true;
            engine.log().Warning("Renderer: no off-screen target of " + std::to_string(width) +
                                 "x" + std::to_string(height) + " with " + std::to_string(samples) +
                                 " samples; drawing without them");
        }
        // A second try with one sample, made only when the caller's buffer lacks the depth the
        // scene needs. Otherwise the scene is drawn directly, without multisampling.
        offscreen = !post && !DrawTargetHasDepth(drawTarget) && gpu.target.Ensure(width, height, 1);
    }

    // Scissor and write masks limit clears and blits as well as draws, so values left by the
    // caller are undone before the shadow maps are touched.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Models met for the first time in this walk; a mesh built anew may cast another shadow.
    if (camera.found && gpu.meshes.Sync(walk_.library())) {
        gpu.shadow.Forget();
    }
    // If the map cannot be had, the frame goes on without shadows, and the surface programs are
    // told so through `shadowed`.
    const bool shadowed =
        camera.found && walk_.shadow().active && gpu.shadow.Ensure(walk_.shadow().resolution);
    // The still world's map stays while the sun's view stands, and the frame's map while its
    // moving casters stand too: a software rasteriser pays for every texel of a redraw.
    if (shadowed) {
        const ShadowMap::Plan plan = gpu.shadow.Prepare(walk_.shadow(), walk_.casters());
        if (plan.redrawStill || plan.redrawFrame) {
            gpu.DrawShadowMap(walk_, plan, stats_.shadowDrawCalls);
        }
    }

    // Bound after the shadow pass, which leaves its own framebuffer and viewport behind.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offscreen ? gpu.target.framebuffer() : sceneTarget);
    glViewport(0, 0, width, height);
    if (!camera.found) {
        glClearColor(kNoCameraColor[0], kNoCameraColor[1], kNoCameraColor[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The sky covers every pixel the scene leaves, so only depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
        Gpu::Programs programs;
        programs.level = engine.quality().level();
        // One sun alone selects kSunOnly, two directional lights kDirectionalOnly, and a sun with
        // two lamps (3 lights, 1 directional) kAnyLights.
        const auto directional =
            std::count_if(walk_.lights().begin(), walk_.lights().end(), [](const LightItem& light) {
                return light.type == engine::LightType::Directional;
            });
        programs.lights = SceneProgram::LightsOf(static_cast<int>(walk_.lights().size()),
                                                 static_cast<int>(directional));

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The engine's frame is left-handed and the projection keeps it so: front faces wind
        // clockwise on screen.
        glFrontFace(GL_CW);
        for (const DrawItem& item : walk_.opaque()) {
            gpu.Draw(programs, walk_, shadowed, item, stats_.drawCalls);
        }

        // The backdrop on the far plane, after the opaque scene: the depth test leaves only the
        // uncovered pixels to shade (the rasteriser may be the CPU).
        glDepthFunc(GL_LEQUAL);
        // Render keeps depth writes off until the particles are drawn, so transparent surfaces are
        // hidden by opaque ones but do not cut holes in each other. The looser depth test just set
        // lets the sky pass at exactly the cleared depth of 1, where GL_LESS would reject it.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // The program and the mesh bound below follow the same flag and have to change together:
        // gridSky goes with the grid, sky with the single triangle.
        const SceneProgram::Backdrop& backdrop =
            profile.vertexLighting ? gpu.program.gridSky : gpu.program.sky;
        glUseProgram(backdrop.program);
        Gpu::SetSky(backdrop.sky, SkyLightOf(walk_));
        Gpu::SetSkyUniforms(backdrop, camera);
        const MeshBuffers::Range sky =
            profile.vertexLighting ? gpu.meshes.BindSkyGrid() : gpu.meshes.BindSky();
        glDrawElements(GL_TRIANGLES, sky.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(sky.indexOffset));
        ++stats_.drawCalls;
        stats_.drawCalls += gpu.dynamicMeshes.Draw(engine, camera, height);
        stats_.dynamicMeshGpuMs = gpu.dynamicMeshes.gpuMs();
        stats_.dynamicMeshTriangles = gpu.dynamicMeshes.drawnTriangles();
        gpu.meshes.Unbind();
        // If the first transparent item used the same program as the last opaque one, Use would
        // otherwise skip the switch and draw it with the sky's program. The `ready` flags stay
        // valid, as the uniforms are still in their programs.
        programs.current = nullptr; // the sky's program is in use
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);

        if (!walk_.transparent().empty()) {
            glEnable(GL_BLEND);
            // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives
            // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Nothing is sorted here; the order of the walk's list is the order of blending.
            for (const DrawItem& item : walk_.transparent()) {
                gpu.Draw(programs, walk_, shadowed, item, stats_.drawCalls);
            }
        }
        stats_.drawCalls += gpu.particles.Draw(engine, camera);
        stats_.particles = gpu.particles.drawnParticles();
        // Depth writes go back on here because glClear obeys the mask too.
        glDepthMask(GL_TRUE);
        // The shadow map is drawn into again in a later frame, so it does not stay bound for
        // sampling.
        glActiveTexture(GL_TEXTURE0 + SceneProgram::kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        gpu.meshes.Unbind();
        glUseProgram(0);
    }

    if (offscreen) {
        // Comes before the post effects, which read the scene from the target this fills.
        gpu.target.ResolveInto(sceneTarget);
    }
    if (post) {
        stats_.postDrawCalls =
            gpu.post.Compose(PostSettings(effects), static_cast<GLuint>(drawTarget), gpu.meshes);
        gpu.meshes.Unbind();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readTarget));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawTarget));
    // Leave the switches the way a UI pass expects to find them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    // Both are CPU times. submitMs covers issuing the commands; the GPU may still be working on
    // them when it is taken.
    stats_.sceneWalkMs = Milliseconds(start, walked);
    stats_.submitMs = Milliseconds(walked, Clock::now());
}

// Turns the effect switches into this frame's settings and finds where the sun stands on screen
// for the light shafts. Without a sun in front of the camera the position and strength keep the
// defaults of Settings.
PostEffects::Settings
SceneRenderer::PostSettings(const engine::QualitySettings::Effects& effects) const {
    PostEffects::Settings settings;
    settings.bloom = effects.bloom;
    settings.colorGrading = effects.colorGrading;
    settings.lightShafts = effects.lightShafts;
    const CameraView& camera = walk_.camera();
    const engine::Vector3 toward = SkyLightOf(walk_).toward.Normalized();
    // The sun's point on screen: its direction as a point at infinity (w = 0).
    const engine::Vector4 clip =
        camera.viewProjection * engine::Vector4{toward.x, toward.y, toward.z, 0.0f};
    const float facing = engine::Vector3::Dot(camera.rotation * engine::Vector3::Forward, toward);
    // The bound on w keeps the divisions below from blowing up when the sun is almost exactly
    // sideways to the view.
    if (walk_.sun() >= 0 && clip.w > 1e-4f && facing > 0.0f) {
        // From -1..1 to 0..1 across the screen: x / w = 0.5 lands at 0.75. A sun outside the
        // picture gives values below 0 or above 1.
        settings.sunX = 0.5f + 0.5f * clip.x / clip.w;
        settings.sunY = 0.5f + 0.5f * clip.y / clip.w;
        // Full strength looking into the sun, none once it is well off screen.
        const float off =
            std::max(std::fabs(settings.sunX - 0.5f), std::fabs(settings.sunY - 0.5f));
        // `off` is 0 at the centre and 0.5 at the edge. The second factor stays 1 up to a third,
        // is 0.75 at the edge and reaches 0 at 1; with facing 0.9 at the edge the strength is 0.81
        // * 0.75, about 0.61.
        settings.shaftStrength = facing * facing * std::clamp(1.5f - 1.5f * off, 0.0f, 1.0f);
    }
    return settings;
}

// Needs the context that was current in Initialize, since GL objects are deleted here. The parts
// go roughly in reverse order of their building, and a second call does nothing because `gpu_` is
// then null.
void SceneRenderer::Shutdown() {
    if (gpu_ != nullptr) {
        gpu_->particles.Release();
        gpu_->dynamicMeshes.Release();
        gpu_->post.Release();
        gpu_->shadow.Release();
        gpu_->target.Release();
        gpu_->meshes.Release();
        gpu_->program.Release();
        gpu_.reset();
    }
}

} // namespace render
