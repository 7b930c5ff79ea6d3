/*
 * Holds the GLSL of the scene's surfaces, sky and shadow depth pass, and builds the programs from
 * it. The sources are kept in pieces, and the quality level, material pattern and set of lights
 * become #define lines that choose what each variant contains. SceneProgram::Build links a surface
 * program for each useful combination, then the two skies and the depth program, and records their
 * uniform locations for the renderer to set. The same lighting text is placed in the vertex or the
 * fragment stage, so whatever it reads must be declared in both. Building is all or nothing: a
 * failure releases what was linked.
 */
#include "render/SceneProgram.h"

#include "render/GlProgram.h"
#include "render/RenderProfile.h"

#include <string>

namespace render {

namespace {

// The sky's light by direction, shared by the backdrop and the surfaces that it lights and that
// mirror it; and the display transform every program ends with.
constexpr const char* kSkyAndDisplay = R"glsl(
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunToward;
uniform vec3 uSunColor;

vec3 SkyRadiance(vec3 d) {
    return d.y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(d.y))
                      : mix(uSkyHorizon, uSkyGround, sqrt(min(-d.y * 4.0, 1.0)));
}

// The glow round the sun and its disc, for `s` the cosine of the angle to the sun.
float SunHalo(float s) {
    float s2 = s * s;
    float s4 = s2 * s2;
    return 0.10 * s4 * s4 + 0.25 * pow(s, 180.0);
}

float SunDisc(float s) {
    return 24.0 * smoothstep(0.99955, 0.99975, s);
}

vec3 SunGlow(vec3 d) {
    float s = max(dot(d, uSunToward), 0.0);
    return uSunColor * (SunHalo(s) + SunDisc(s));
}

// Linear light to display: unchanged up to the knee, so that a colour lit at full strength
// shows as itself; above it the brightest channel rolls off toward 1 and the others keep their
// share of it, so bright colours do not wash out to another hue. Then sRGB's curve.
vec3 Display(vec3 linear) {
    const float knee = 0.75;
    vec3 c = max(linear, vec3(0.0));
    float peak = max(max(c.r, c.g), c.b);
    if (peak > knee) {
        float mapped = knee + (1.0 - knee) * (1.0 - exp((knee - peak) / (1.0 - knee)));
        c *= mapped / peak;
    }
    return pow(c, vec3(1.0 / 2.2));
}
)glsl";

// Built with SHADOW_TAPS (0 none, 1 one comparison, 2 soft, 4 softer), SKY_REFLECTIONS (metal and
// lacquer mirror the sky, else a flat ambient), LACQUER (the coat's own sharp highlight) and
// PER_VERTEX (the whole light worked out at the vertices, the fragments only interpolate it)
// defined by the quality level, PATTERN (0 none, 1 rock strata, 2 snow's glints) by the
// material, and MORE_LIGHTS (0 the sun alone, 1 the directional lights, 2 every light) by the
// frame's lights. The light itself (`kSurfaceLight`) is one piece of code that either stage
// runs.
constexpr const char* kSurfaceVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uHaze;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform vec2 uShadowParams;
out vec3 vShadow;
#endif

#if PER_VERTEX
out vec4 vColor;
#else
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vTint;
out float vHaze;
#endif
#if PATTERN == 1
out float vStrata;
#endif
)glsl";

// In the per-vertex build this calls Shade, so kSurfaceLight has to come before it in the source.
// Haze is squared to start gently: with uHaze at 100 and 500, a vertex 300 away gets 0.5 and so
// 0.25; the lower bound of 1.0 on the range avoids a division by zero. The normal is made unit
// length before the push, so that uShadowParams.y is a distance in world units. The shadow
// position is not divided by w, so uShadowMatrix must keep w at 1, as an orthographic projection
// does.
constexpr const char* kSurfaceVertexMain = R"glsl(
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = uNormalMatrix * aNormal;
#if PATTERN == 1
    // The layers' height, bent gently across the mountain so that they do not run level like
    // ruled lines; the bend changes slowly, so per vertex is enough.
    vStrata = world.y * 0.55 + 1.6 * sin(world.x * 0.019 + 1.3) * cos(world.z * 0.023 - 0.4) +
              0.7 * sin(world.x * 0.061 - world.z * 0.047);
#endif
    // Distance haze toward the far plane, so that the world fades out rather than ends; per
    // vertex, as it changes slowly over a surface and a software rasteriser pays per fragment.
    float haze = clamp((length(uCameraPosition - world.xyz) - uHaze.x) /
                       max(uHaze.y - uHaze.x, 1.0), 0.0, 1.0);
#if PER_VERTEX
    vColor = Shade(world.xyz, normal, aTint, haze * haze, 0.0);
#else
    vWorldPosition = world.xyz;
    vNormal = normal;
    vTint = aTint;
    vHaze = haze * haze;
#endif
#if SHADOW_TAPS > 0
    // The shadow lookup from a point pushed out along the normal, which keeps surfaces from
    // shadowing themselves where the map's texels are coarse.
    vec3 pushed = world.xyz + normalize(normal) * uShadowParams.y;
    vShadow = (uShadowMatrix * vec4(pushed, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * world;
}
)glsl";

// The lights arrive directional ones first, the sun (when there is one) at index 0, so that
// the cheap ones run in a loop of their own: a software rasteriser runs both sides of every
// branch, so a point light's fall-off in a shared loop would be paid by every sun and fill.
// The stage that includes it declares uCameraPosition (and the shadow's vShadow).
constexpr const char* kSurfaceLight = R"glsl(
const int kMaxLights = 8;

uniform vec4 uAlbedo;
uniform float uPattern;
uniform vec3 uSurface;
uniform vec3 uEmission;
uniform int uDirectionalCount;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec3 uLightDirection[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform vec4 uLightParams[kMaxLights];
uniform int uSunIndex;
#if SHADOW_TAPS > 0
uniform sampler2DShadow uShadowMap;
uniform int uShadowed;
#endif

// The share of the sky's light that reaches a surface facing straight up, and the share of the
// horizon's that the ground throws back up at one facing down.
const float kSkyShare = 0.55;
const float kGroundShare = 0.18;

float SunShadow() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    if (uShadowed == 0 || any(lessThan(vShadow, vec3(0.0))) ||
        any(greaterThan(vShadow, vec3(1.0)))) {
        return 1.0;
    }
#if SHADOW_TAPS == 1
    // One comparison, filtered bilinearly by the map's sampler: four texels blended.
    float lit = texture(uShadowMap, vShadow);
#elif SHADOW_TAPS == 2
    // Two bilinear comparisons a texel apart across the diagonal: nine texels blended, a
    // softer edge than one comparison at half the cost of four.
    float t = 0.5 * uShadowParams.x;
    float lit = 0.5 * (texture(uShadowMap, vShadow + vec3(-t, -t, 0.0)) +
                       texture(uShadowMap, vShadow + vec3(t, t, 0.0)));
#else
    // Four bilinear comparisons half a texel apart: sixteen texels blended.
    float t = 0.5 * uShadowParams.x;
    float lit = 0.25 * (texture(uShadowMap, vShadow + vec3(-t, -t, 0.0)) +
                        texture(uShadowMap, vShadow + vec3(t, -t, 0.0)) +
                        texture(uShadowMap, vShadow + vec3(-t, t, 0.0)) +
                        texture(uShadowMap, vShadow + vec3(t, t, 0.0)));
#endif
    // Toward the map's rim the shadow fades out instead of ending at a line.
    vec2 rim = abs(vShadow.xy - 0.5) * 2.0;
    return mix(lit, 1.0, smoothstep(0.85, 1.0, max(rim.x, rim.y)));
#endif
}

// The sky's and the ground's light on a surface facing `d`.
vec3 Ambient(vec3 d) {
    vec3 above = mix(uSkyHorizon, uSkyZenith, 0.3) * kSkyShare;
    vec3 below = uSkyHorizon * kGroundShare;
    return mix(below, above, 0.5 + 0.5 * d.y);
}

// What a mirror-like surface sees in direction `d`.
vec3 Environment(vec3 d) {
#if SKY_REFLECTIONS
    return SkyRadiance(d) + SunGlow(d);
#else
    return Ambient(d) * 2.0;
#endif
}

vec3 gDiffuse;
vec3 gHighlight;

#if PATTERN == 1
// Layered rock: bands of lighter and darker stone across the steep faces, a broad layering
// with thinner beds through it, fading out where the ground levels off.
float Strata(vec3 n, float strata) {
    float broad = abs(fract(strata) * 2.0 - 1.0);
    float thin = abs(fract(strata * 2.618 + 0.3) * 2.0 - 1.0);
    float layers = smoothstep(0.3, 0.7, broad) * 0.65 + thin * 0.35;
    float steep = clamp(1.4 - 1.4 * abs(n.y), 0.0, 1.0);
    return 1.0 + uPattern * steep * (layers - 0.5) * 0.7;
}
#endif

#if PATTERN == 2
// Ice crystals: the surface in cells a hand across, each with a facet tilted its own way, which
// glints when it mirrors the sun into the eye; moving the eye lights other cells. Fades with
// distance, where a cell would be smaller than a pixel and only shimmer.
float Glints(vec3 position, vec3 n, vec3 toEye, vec3 toSun, float distance) {
    uvec3 cell = uvec3(ivec3(floor(position * 6.0)) + ivec3(1 << 20));
    uint h = (cell.x * 73856093u) ^ (cell.y * 19349663u) ^ (cell.z * 83492791u);
    h = (h ^ (h >> 13u)) * 1274126177u;
    h ^= h >> 16u;
    vec3 tilt = vec3(uvec3(h, h >> 10u, h >> 20u) & uvec3(1023u)) / 1023.0 - 0.5;
    vec3 facet = normalize(n + tilt * 1.5);
    float mirror = dot(facet, normalize(toSun + toEye));
    return smoothstep(0.975, 0.99, mirror) * clamp(1.5 - distance / 40.0, 0.0, 1.0);
}
#endif

// Adds one light arriving from `toLight` with `reach` of its strength.
void AddLight(vec3 n, vec3 toEye, vec3 toLight, vec3 color, float reach, float exponent,
              float strength, float coat) {
    float lambert = max(dot(n, toLight), 0.0);
    gDiffuse += color * (lambert * reach);
    float h = max(dot(n, normalize(toLight + toEye)), 1e-6);
    float lit = step(0.0, lambert) * reach;
    // Both lobes from one logarithm: pow() is two transcendentals on a software rasteriser.
    float logH = log2(h);
    float lobe = strength * exp2(exponent * logH);
#if LACQUER
    // The lacquer's own sharp highlight over the base.
    lobe += coat * 2.0 * exp2(600.0 * logH);
#endif
    gHighlight += color * (lobe * lit);
}

// The displayed colour of the surface at `position` facing `normal`, `haze` of the way into
// the distance's haze; `strata` is the rock's layer height (the strata pattern only).
vec4 Shade(vec3 position, vec3 normal, vec3 tint, float haze, float strata) {
    vec3 n = normalize(normal);
    vec3 toEye = normalize(uCameraPosition - position);
    float metallic = uSurface.x;
    float roughness = uSurface.y;
    float coat = uSurface.z;
    // A Blinn-Phong lobe whose exponent follows the roughness; scaled so that the default
    // roughness (0.5) gives the highlight every plain surface has always had.
    float r2 = roughness * roughness;
    float exponent = clamp(2.0 / (r2 * r2) - 2.0, 2.0, 2048.0);
    float strength = 0.25 * (exponent + 2.0) / 34.0;
    vec3 specularColor = mix(vec3(1.0), uAlbedo.rgb, metallic) * mix(1.0, 4.0, metallic);

    gDiffuse = Ambient(n);
    gHighlight = vec3(0.0);
    float sunLit = 1.0;
    int first = 0;
    if (uSunIndex == 0) {
        vec3 toSun = -uLightDirection[0];
        if (dot(n, toSun) > 0.0) {
            sunLit = SunShadow();
        }
        AddLight(n, toEye, toSun, uLightColor[0], sunLit, exponent, strength, coat);
        first = 1;
    }
#if MORE_LIGHTS >= 1
    for (int i = first; i < uDirectionalCount; ++i) {
        AddLight(n, toEye, -uLightDirection[i], uLightColor[i], 1.0, exponent, strength, coat);
    }
#endif
#if MORE_LIGHTS == 2
    for (int i = uDirectionalCount; i < uLightCount; ++i) {
        vec3 offset = uLightPosition[i].xyz - position;
        float distance = length(offset);
        vec3 toLight = offset / max(distance, 1e-4);
        float range = max(uLightParams[i].x, 1e-4);
        float fade = clamp(1.0 - (distance * distance) / (range * range), 0.0, 1.0);
        // A point light's cone edge lies below -1, so every direction is inside it.
        float edge = uLightParams[i].y;
        float cone = smoothstep(edge, mix(edge, 1.0, 0.15), dot(-toLight, uLightDirection[i]));
        AddLight(n, toEye, toLight, uLightColor[i], fade * fade * cone, exponent, strength, coat);
    }
#endif
    vec3 albedo = uAlbedo.rgb * tint;
#if PATTERN == 1
    albedo *= Strata(n, strata);
#endif
    vec3 color = albedo * (1.0 - metallic) * gDiffuse + gHighlight * specularColor + uEmission;
#if PATTERN == 2
    if (uSunIndex == 0) {
        float distance = length(uCameraPosition - position);
        color += uLightColor[0] * (uPattern * 4.0 * sunLit *
                                   Glints(position, n, toEye, -uLightDirection[0], distance));
    }
#endif
    if (metallic > 0.0 || coat > 0.0) {
        vec3 mirrored = Environment(reflect(-toEye, n));
        float facing = 1.0 - max(dot(n, toEye), 0.0);
        float f2 = facing * facing;
        float fresnel = f2 * f2 * facing;
        // Shade from the sun darkens what the surface mirrors a little: the sky stays.
        mirrored *= mix(0.6, 1.0, sunLit);
        color += mirrored * albedo * metallic * (1.0 - 0.6 * roughness);
        color += mirrored * coat * (0.04 + 0.96 * fresnel);
    }
    return vec4(Display(mix(color, uSkyHorizon, haze)), uAlbedo.a);
}
)glsl";

// These inputs must match the outputs of kSurfaceVertex in name, type and #if condition, or the
// program does not link. The light's text follows this piece and reads uCameraPosition, vShadow
// and uShadowParams, so they have to be declared here; with PER_VERTEX the light is in the other
// stage and only the finished colour arrives. uShadowParams is one uniform seen by both stages:
// the vertices use y, the fragments x.
constexpr const char* kSurfaceFragment = R"glsl(
#if PER_VERTEX
in vec4 vColor;
#else
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vTint;
in float vHaze;
uniform vec3 uCameraPosition;
#endif
#if PATTERN == 1
in float vStrata;
#endif
#if SHADOW_TAPS > 0
in vec3 vShadow;
uniform vec2 uShadowParams;
#endif

out vec4 fragColor;
)glsl";

// With PER_VERTEX the colour has already been through Display, so the triangle blends display
// values and nothing may convert them again. Otherwise vNormal arrives shortened by interpolation,
// and Shade makes it unit length. Strata is 0.0 as a mere filler when the pattern is off, since
// Shade reads it only for pattern 1.
constexpr const char* kSurfaceFragmentMain = R"glsl(
void main() {
#if PER_VERTEX
    fragColor = vColor;
#else
#if PATTERN == 1
    float strata = vStrata;
#else
    float strata = 0.0;
#endif
    fragColor = Shade(vWorldPosition, vNormal, vTint, vHaze, strata);
#endif
}
)glsl";

// With z equal to w the sky gets depth 1.0, behind everything drawn. A GL_LESS test against a
// buffer cleared to 1.0 would reject it, so it needs GL_LEQUAL or no depth test. The text carries
// its own #version because it goes to LinkProgram without passing through WithSky.
constexpr const char* kSkyVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;

out vec2 vScreen;

void main() {
    // The full-screen triangle, on the far plane.
    vScreen = aPosition.xy;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)glsl";

// The ray is the third column of uSkyBasis plus the first two columns scaled by the screen
// position and the tangents: the centre of the screen looks along the third column, and the right
// edge leans from it by uSkyTangents.x. The sun's glow stops just below the horizon, at ray.y =
// -0.02, so that the sun does not shine through the ground. WithSky supplies the #version line and
// the sky functions.
constexpr const char* kSkyFragment = R"glsl(
in vec2 vScreen;

uniform mat3 uSkyBasis;
uniform vec2 uSkyTangents;

out vec4 fragColor;

void main() {
    vec3 ray = normalize(uSkyBasis * vec3(vScreen * uSkyTangents, 1.0));
    vec3 sky = SkyRadiance(ray);
    if (ray.y > -0.02) {
        sky += SunGlow(ray);
    }
    fragColor = vec4(Display(sky), 1.0);
}
)glsl";

// The sky worked out at the corners of a grid over the screen, for the levels that light their
// surfaces at the vertices: the sky changes slowly across the view, all but the sun's disc,
// which is too small for the grid and so the one thing left to every pixel.
constexpr const char* kGridSkyVertex = R"glsl(
layout(location = 0) in vec3 aPosition;

uniform mat3 uSkyBasis;
uniform vec2 uSkyTangents;

out vec3 vRay;
out vec4 vSky;
out vec4 vSun;

void main() {
    vRay = uSkyBasis * vec3(aPosition.xy * uSkyTangents, 1.0);
    vec3 ray = normalize(vRay);
    vec3 sky = SkyRadiance(ray);
    float s = max(dot(ray, uSunToward), 0.0);
    if (ray.y > -0.02) {
        sky += uSunColor * SunHalo(s);
    }
    vSky = vec4(Display(sky), 1.0);
    vSun = vec4(Display(sky + uSunColor * SunDisc(1.0)), 1.0);
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)glsl";

// Both colours come from the vertices: vSky without the sun's disc and vSun with it at full
// strength, so the pixel only chooses between them. The two limits repeat those in SunDisc and
// must change with them; they fade the disc in from about 1.7 to 1.3 degrees off the sun. vRay is
// interpolated at its full length and made unit length here, since s has to be the cosine of an
// angle.
constexpr const char* kGridSkyFragment = R"glsl(#version 330 core
in vec3 vRay;
in vec4 vSky;
in vec4 vSun;

uniform vec3 uSunToward;

out vec4 fragColor;

void main() {
    float s = dot(normalize(vRay), uSunToward);
    fragColor = mix(vSky, vSun, smoothstep(0.99955, 0.99975, s));
}
)glsl";

// Position is at location 0 as in the surface programs, so the same vertex arrays can feed this
// pass.
constexpr const char* kDepthVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;

uniform mat4 uModel;
uniform mat4 uViewProjection;

void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)glsl";

// Depth is written without any help from the shader. No colour is output, so a colour buffer
// enabled for drawing would receive undefined values.
constexpr const char* kDepthFragment = R"glsl(#version 330 core
void main() {
}
)glsl";

// GLSL wants #version before all other code, and the defines before the first #if that tests them,
// so `body` must not bring a #version of its own.
std::string WithSky(const std::string& defines, const char* body) {
    return "#version 330 core\n" + defines + kSkyAndDisplay + body;
}

// A uniform that the linked program does not use gets -1, which glUniform calls ignore, so a
// caller can set all five without asking which remain. The values are given by position and must
// follow the order of SkyUniforms' fields.
SceneProgram::SkyUniforms SkyLocations(GLuint program) {
    return {
        glGetUniformLocation(program, "uSkyZenith"), glGetUniformLocation(program, "uSkyHorizon"),
        glGetUniformLocation(program, "uSkyGround"), glGetUniformLocation(program, "uSunToward"),
        glGetUniformLocation(program, "uSunColor")};
}

// Light worked out at the vertices has no shadow lookups and no patterns (a level that lights
// its vertices draws neither).
std::string SurfaceDefines(const RenderProfile& profile, int pattern, int lights) {
    const bool perVertex = profile.vertexLighting;
    // Level 0 ends up with 0 taps, levels 1 and 2 with one and level 3 with two.
    const int taps = profile.shadowResolution > 0 && !perVertex ? profile.shadowTaps : 0;
    // Every name is defined, with 0 for off, because GLSL treats an undefined name in #if as an
    // error. Level 2 with pattern 1 and lights 2 gives, in order, 2, 1, 1, 1, 0, 1.
    return "#define MORE_LIGHTS " + std::to_string(lights) + "\n#define SHADOW_TAPS " +
           std::to_string(taps) + "\n#define SKY_REFLECTIONS " + (profile.reflections ? "1" : "0") +
           "\n#define LACQUER " + (profile.lacquer ? "1" : "0") + "\n#define PER_VERTEX " +
           (perVertex ? "1" : "0") + "\n#define PATTERN " +
           std::to_string(perVertex ? 0 : pattern) + "\n";
}

// `out` is written only once the program has linked, so a failure leaves it as it was. The caller
// owns the program from then on.
bool BuildSurface(const RenderProfile& profile, int pattern, int lights, SceneProgram::Surface& out,
                  std::string* error) {
    const std::string defines = SurfaceDefines(profile, pattern, lights);
    // The light goes into the stage that works it out, which needs the sky's light as well.
    const bool perVertex = profile.vertexLighting;
    // The order of the pieces matters: GLSL needs a name declared before its use, so the stage's
    // declarations come first, then the light that reads them, then the main function that calls
    // Shade.
    const std::string vertex =
        perVertex ? WithSky(defines, kSurfaceVertex) + kSurfaceLight + kSurfaceVertexMain
                  : "#version 330 core\n" + defines + kSurfaceVertex + kSurfaceVertexMain;
    const std::string fragment =
        perVertex ? "#version 330 core\n" + defines + kSurfaceFragment + kSurfaceFragmentMain
                  : WithSky(defines, kSurfaceFragment) + kSurfaceLight + kSurfaceFragmentMain;
    const GLuint program = LinkProgram(vertex, fragment, "surface", error);
    if (program == 0) {
        return false;
    }
    // Many of these are -1 in some variant, such as uShadowMap without taps or uPattern without a
    // pattern. An array's name gives the location of its first element, from which one call can
    // set up to kMaxLights entries.
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    out.program = program;
    out.model = at("uModel");
    out.normalMatrix = at("uNormalMatrix");
    out.viewProjection = at("uViewProjection");
    out.albedo = at("uAlbedo");
    // Metallic, roughness and coat, in that order. The default roughness of 0.5 gives an exponent
    // of 2 / 0.0625 - 2 = 30 and a strength of 0.25 * 32 / 34, about 0.24.
    out.surfaceParams = at("uSurface");
    out.pattern = at("uPattern");
    out.emission = at("uEmission");
    out.cameraPosition = at("uCameraPosition");
    out.haze = at("uHaze");
    // Lights below this count are lit as directional, those from it up to uLightCount by position,
    // so the arrays have to be filled in that order.
    out.directionalCount = at("uDirectionalCount");
    out.lightCount = at("uLightCount");
    out.lightPosition = at("uLightPosition");
    out.lightDirection = at("uLightDirection");
    out.lightColor = at("uLightColor");
    // x is the light's range and y the cosine at its cone's edge. At half the range the fade is 1
    // - 0.25 = 0.75, squared to about 0.56; at the range it reaches 0.
    out.lightParams = at("uLightParams");
    // Shade tests only for 0: with another value no light gets a shadow or glints, and light 0 is
    // treated as an ordinary directional one.
    out.sunIndex = at("uSunIndex");
    out.shadowMatrix = at("uShadowMatrix");
    out.shadowMap = at("uShadowMap");
    out.shadowed = at("uShadowed");
    // x is the size of a shadow texel in map coordinates, y how far the lookup is pushed along the
    // normal.
    out.shadowParams = at("uShadowParams");
    out.sky = SkyLocations(program);
    return true;
}

} // namespace

// Releasing first lets this be called again without leaking the earlier programs. `lights` is
// passed on as MORE_LIGHTS, so the first index of `surfaces` has the meaning of that define.
bool SceneProgram::Build(std::string* error) {
    Release();
    for (int lights = 0; lights < kLightSets; ++lights) {
        for (int level = 0; level < kQualityLevels; ++level) {
            const RenderProfile profile = RenderProfile::ForLevel(level);
            // A level without patterns builds only pattern 0 and leaves the other slots empty, so
            // the drawing code must use pattern 0 there.
            const int patterns = profile.patterns ? kPatterns : 1;
            for (int pattern = 0; pattern < patterns; ++pattern) {
                if (!BuildSurface(
                        profile, pattern, lights,
                        surfaces[static_cast<std::size_t>(lights)][static_cast<std::size_t>(level)]
                                [static_cast<std::size_t>(pattern)],
                        error)) {
                    Release();
                    return false;
                }
            }
        }
    }
    // Each link is tried only if the one before succeeded, so `error` is not overwritten by a
    // later program and depth == 0 below stands for a failure of any of the three.
    sky.program = LinkProgram(kSkyVertex, WithSky("", kSkyFragment), "sky", error);
    gridSky.program = sky.program != 0 ? LinkProgram(WithSky("", kGridSkyVertex), kGridSkyFragment,
                                                     "grid sky", error)
                                       : 0;
    depth =
        gridSky.program != 0 ? LinkProgram(kDepthVertex, kDepthFragment, "shadow depth", error) : 0;
    if (depth == 0) {
        Release();
        return false;
    }
    // The locations are asked for only now that all three programs exist, as a query on program 0
    // is a GL error.
    for (Backdrop* backdrop : {&sky, &gridSky}) {
        backdrop->basis = glGetUniformLocation(backdrop->program, "uSkyBasis");
        backdrop->tangents = glGetUniformLocation(backdrop->program, "uSkyTangents");
        backdrop->sky = SkyLocations(backdrop->program);
    }
    depthModel = glGetUniformLocation(depth, "uModel");
    depthViewProjection = glGetUniformLocation(depth, "uViewProjection");
    return true;
}

// Empty slots are skipped, and the whole object is then reset, so that handles and locations of
// deleted programs cannot be used again and a second call deletes nothing. The context that built
// the programs must be current.
void SceneProgram::Release() {
    for (const auto& set : surfaces) {
        for (const auto& level : set) {
            for (const Surface& surface : level) {
                if (surface.program != 0) {
                    glDeleteProgram(surface.program);
                }
            }
        }
    }
    for (const GLuint program : {sky.program, gridSky.program, depth}) {
        if (program != 0) {
            glDeleteProgram(program);
        }
    }
    *this = SceneProgram{};
}

} // namespace render
