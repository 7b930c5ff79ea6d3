/*
 * Keeps an offscreen colour and depth target for the scene and turns its picture into the final
 * one. Build links the four programs, Ensure makes the targets fit a size, and Compose then runs
 * the passes: bright parts, light shafts and blur in copies a quarter as wide and high, then the
 * mix into the caller's framebuffer. Compose relies on a successful Build and Ensure and on the
 * scene already being in sceneTexture_. The passes hand data on through quarter_, whose bright
 * copy is used twice, so their order matters.
 */
#include "render/PostEffects.h"

#include "render/GlProgram.h"
#include "render/MeshBuffers.h"

#include <algorithm>
#include <string>

namespace render {

namespace {

// Texture units of the compose pass.
constexpr int kSceneUnit = 0;
constexpr int kBloomUnit = 1;
constexpr int kShaftsUnit = 2;

// The quarter-size copies: the bright parts, then the bloom blurred from them, then the shafts.
constexpr int kBright = 0;
constexpr int kBloom = 1;
constexpr int kShafts = 2;

// Positions are taken straight as clip coordinates, with no matrix: x = -1 samples the left edge
// of the source and x = 1 the right.
constexpr const char* kVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition.xy * 0.5 + 0.5;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)glsl";

// What is brighter than a well-lit surface: lights, highlights, the sun and the bright sky.
constexpr const char* kBrightFragment = R"glsl(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb;
    float peak = max(max(c.r, c.g), c.b);
    fragColor = vec4(c * (max(peak - 0.78, 0.0) / max(peak, 1e-3)) * 4.0, 1.0);
}
)glsl";

// Nine taps of a Gaussian along `uStep`, as five bilinear fetches.
constexpr const char* kBlurFragment = R"glsl(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227;
    c += texture(uSource, vUv + uStep * 1.385).rgb * 0.316;
    c += texture(uSource, vUv - uStep * 1.385).rgb * 0.316;
    c += texture(uSource, vUv + uStep * 3.231).rgb * 0.070;
    c += texture(uSource, vUv - uStep * 3.231).rgb * 0.070;
    fragColor = vec4(c, 1.0);
}
)glsl";

// Rays: the bright parts smeared toward the sun, so whatever stands before the sky cuts dark
// gaps into them.
constexpr const char* kShaftsFragment = R"glsl(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSun;
out vec4 fragColor;
void main() {
    const int kSamples = 16;
    vec2 step = (uSun - vUv) * (0.9 / float(kSamples));
    vec2 uv = vUv;
    vec3 sum = vec3(0.0);
    float weight = 1.0;
    for (int i = 0; i < kSamples; ++i) {
        sum += texture(uSource, uv).rgb * weight;
        weight *= 0.93;
        uv += step;
    }
    fragColor = vec4(sum * (1.0 / float(kSamples)), 1.0);
}
)glsl";

// Bloom is a screen blend, which cannot pass 1: 0.5 with a glow of 0.4 gives 1 - 0.5 x 0.6 = 0.7.
// Shafts are plainly added, so the clamp must come before the S-curve, which bends back down above
// 1. The vignette leaves 1 - 0.35 x 0.5 = 0.825 at the corners. A strength of 0 skips its texture,
// whose content may then be stale.
constexpr const char* kComposeFragment = R"glsl(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uShafts;
uniform float uBloomStrength;
uniform float uShaftStrength;
uniform int uGrade;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uBloomStrength > 0.0) {
        vec3 glow = texture(uBloom, vUv).rgb * uBloomStrength;
        c = 1.0 - (1.0 - c) * (1.0 - min(glow, vec3(1.0)));
    }
    if (uShaftStrength > 0.0) {
        c += texture(uShafts, vUv).rgb * (uShaftStrength * vec3(1.0, 0.95, 0.85));
    }
    c = clamp(c, 0.0, 1.0);
    if (uGrade != 0) {
        // A gentle filmic S-curve, a touch of warmth in the light and coolness in the shade,
        // a little more colour, and a vignette.
        c = mix(c, c * c * (3.0 - 2.0 * c), 0.3);
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, 1.12);
        c *= mix(vec3(0.96, 0.99, 1.04), vec3(1.04, 1.0, 0.95), luma);
        vec2 edge = vUv - 0.5;
        c *= 1.0 - 0.35 * dot(edge, edge);
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)glsl";

// Leaves `unit` as the active one.
void Bind(int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

bool PostEffects::Build(std::string* error) {
    Release();
    // Each link is tried only if the one before it worked, so `error` tells of the first failure
    // and compose_ alone shows whether all four succeeded.
    bright_ = LinkProgram(kVertex, kBrightFragment, "bright pass", error);
    blur_ = bright_ != 0 ? LinkProgram(kVertex, kBlurFragment, "blur", error) : 0;
    shafts_ = blur_ != 0 ? LinkProgram(kVertex, kShaftsFragment, "light shaft", error) : 0;
    compose_ = shafts_ != 0 ? LinkProgram(kVertex, kComposeFragment, "compose", error) : 0;
    if (compose_ == 0) {
        Release();
        return false;
    }
    blurStep_ = glGetUniformLocation(blur_, "uStep");
    shaftsSun_ = glGetUniformLocation(shafts_, "uSun");
    composeBloom_ = glGetUniformLocation(compose_, "uBloomStrength");
    composeShafts_ = glGetUniformLocation(compose_, "uShaftStrength");
    composeGrade_ = glGetUniformLocation(compose_, "uGrade");
    for (const GLuint program : {bright_, blur_, shafts_}) {
        // Sampler units are stored in the program and keep their value, so setting them once here
        // is enough. glUniform1i acts on the program in use.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uSource"), 0);
    }
    glUseProgram(compose_);
    glUniform1i(glGetUniformLocation(compose_, "uScene"), kSceneUnit);
    glUniform1i(glGetUniformLocation(compose_, "uBloom"), kBloomUnit);
    glUniform1i(glGetUniformLocation(compose_, "uShafts"), kShaftsUnit);
    glUseProgram(0);
    return true;
}

// Fills `pass` even when it returns false, so the caller must still free it. The texture and the
// draw framebuffer stay bound, which Ensure uses and later undoes.
bool PostEffects::MakeTexture(Pass& pass, int width, int height) {
    glGenTextures(1, &pass.texture);
    glBindTexture(GL_TEXTURE_2D, pass.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, so GL's default minifying filter would leave the texture incomplete.
    // The blur also needs linear filtering, as its taps fall between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur and shaft samples can fall outside the picture. Clamping repeats the border there and
    // does not bring in the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &pass.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pass.framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass.texture,
                           0);
    return glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void PostEffects::FreePass(Pass& pass) {
    if (pass.framebuffer != 0) {
        glDeleteFramebuffers(1, &pass.framebuffer);
    }
    if (pass.texture != 0) {
        glDeleteTextures(1, &pass.texture);
    }
    // Zeroed names make a second call harmless.
    pass = Pass{};
}

// Does nothing when the size is unchanged, so it can be called each frame. Any other size frees
// the old targets first, and a size of zero or less stops there and returns false, which is how
// Release and the failure path free everything.
bool PostEffects::Ensure(int width, int height) {
    if (sceneFramebuffer_ != 0 && width == width_ && height == height_) {
        return true;
    }
    for (Pass& pass : quarter_) {
        FreePass(pass);
    }
    if (sceneFramebuffer_ != 0) {
        glDeleteFramebuffers(1, &sceneFramebuffer_);
        glDeleteTextures(1, &sceneTexture_);
        glDeleteRenderbuffers(1, &sceneDepth_);
    }
    sceneFramebuffer_ = sceneTexture_ = sceneDepth_ = 0;
    width_ = height_ = 0;
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Emptying the error queue first lets the check at the end blame this function's own calls,
    // such as a failed allocation.
    while (glGetError() != GL_NO_ERROR) {
        // errors left by earlier calls are not these targets'
    }
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    Pass scene;
    bool ok = MakeTexture(scene, width, height);
    sceneFramebuffer_ = scene.framebuffer;
    sceneTexture_ = scene.texture;
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Attaches to the scene framebuffer, which MakeTexture left bound, so this must come before
    // the quarter passes bind theirs.
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              sceneDepth_);
    ok = ok && glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // 1920 x 1080 gives 480 x 270. A width below 4 would divide to 0, so it is raised to 1.
    // DrawPass and Compose repeat this formula and must stay in step with it.
    const int qw = std::max(1, width / 4);
    const int qh = std::max(1, height / 4);
    for (Pass& pass : quarter_) {
        ok = MakeTexture(pass, qw, qh) && ok;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    while (glGetError() != GL_NO_ERROR) {
        ok = false;
    }
    // Must be set before the clean-up below: with both still 0, Ensure(0, 0) would take the
    // targets for a match and return early without freeing them.
    width_ = width;
    height_ = height;
    if (!ok) {
        Ensure(0, 0);
    }
    return ok;
}

void PostEffects::Release() {
    Ensure(0, 0);
    for (const GLuint program : {bright_, blur_, shafts_, compose_}) {
        if (program != 0) {
            glDeleteProgram(program);
        }
    }
    bright_ = blur_ = shafts_ = compose_ = 0;
}

// Draws one quarter-size pass. Uniforms other than the sampler must be set by the caller
// beforehand; they last in the program when it is made current again here.
void PostEffects::DrawPass(GLuint program, GLuint source, const Pass& into,
                           MeshBuffers& meshes) const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into.framebuffer);
    glViewport(0, 0, std::max(1, width_ / 4), std::max(1, height_ / 4));
    glUseProgram(program);
    Bind(0, source);
    const MeshBuffers::Range triangle = meshes.BindSky();
    glDrawElements(GL_TRIANGLES, triangle.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(triangle.indexOffset));
}

int PostEffects::Compose(const Settings& settings, GLuint target, MeshBuffers& meshes) {
    int drawCalls = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const bool shafts = settings.lightShafts && settings.shaftStrength > 0.0f;
    // The bright copy feeds both effects, so it is made if either is wanted. With everything on
    // there are five draw calls, with everything off just the final one.
    if (settings.bloom || shafts) {
        // Only what exceeds a peak of 0.78 gets through, scaled by 4 with its hue kept: white
        // becomes 0.22 x 4 = 0.88 and a peak of 0.78 becomes black.
        DrawPass(bright_, sceneTexture_, quarter_[kBright], meshes);
        ++drawCalls;
    }
    // Must run before the blur, which overwrites the bright copy.
    if (shafts) {
        glUseProgram(shafts_);
        // The shader compares this with its texture coordinates, so the sun is given in those.
        // From u = 0.2 with the sun at 1.0, the 16 samples step by 0.045 and end at 0.875.
        glUniform2f(shaftsSun_, settings.sunX, settings.sunY);
        DrawPass(shafts_, quarter_[kBright].texture, quarter_[kShafts], meshes);
        ++drawCalls;
    }
    if (settings.bloom) {
        // One texel of the quarter copy, the unit in which the blur's offsets are counted.
        // Blurring across and then down gives a two-dimensional blur for ten fetches a pixel.
        const float du = 1.0f / static_cast<float>(std::max(1, width_ / 4));
        const float dv = 1.0f / static_cast<float>(std::max(1, height_ / 4));
        glUseProgram(blur_);
        glUniform2f(blurStep_, du, 0.0f);
        DrawPass(blur_, quarter_[kBright].texture, quarter_[kBloom], meshes);
        glUniform2f(blurStep_, 0.0f, dv);
        // The vertical half goes back into the bright copy, which is spent by now.
        DrawPass(blur_, quarter_[kBloom].texture, quarter_[kBright], meshes);
        drawCalls += 2;
    }

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glViewport(0, 0, width_, height_);
    glUseProgram(compose_);
    glUniform1f(composeBloom_, settings.bloom ? 0.8f : 0.0f);
    // Uses the combined flag, so a strength of zero or less turns the shafts off here too. A
    // strength of 0.5 gives 0.3.
    glUniform1f(composeShafts_, shafts ? 0.6f * settings.shaftStrength : 0.0f);
    glUniform1i(composeGrade_, settings.colorGrading ? 1 : 0);
    Bind(kSceneUnit, sceneTexture_);
    // The finished bloom is in the bright copy, where the vertical blur left it. The bloom copy
    // holds just the horizontal half.
    Bind(kBloomUnit, quarter_[kBright].texture);
    Bind(kShaftsUnit, quarter_[kShafts].texture);
    const MeshBuffers::Range triangle = meshes.BindSky();
    glDrawElements(GL_TRIANGLES, triangle.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(triangle.indexOffset));
    ++drawCalls;
    // Unbinds the targets so that they are not still bound for sampling when they are next drawn
    // into. Ending on the scene unit leaves unit 0 active.
    for (const int unit : {kShaftsUnit, kBloomUnit, kSceneUnit}) {
        Bind(unit, 0);
    }
    glUseProgram(0);
    // Depth writes come back on, since a later depth clear would otherwise have no effect. Depth
    // testing, blending and culling stay off for the caller to set.
    glDepthMask(GL_TRUE);
    return drawCalls;
}

} // namespace render
