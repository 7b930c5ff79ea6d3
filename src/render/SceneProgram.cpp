#include "render/SceneProgram.h"

#include <string>
#include <vector>

namespace render {

namespace {

constexpr const char* kVertexSource = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform int uSky;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vScreen;

void main() {
    if (uSky == 1) {
        // The full-screen triangle, on the far plane.
        vScreen = aPosition.xy;
        vWorldPosition = vec3(0.0);
        vNormal = vec3(0.0, 1.0, 0.0);
        gl_Position = vec4(aPosition.xy, 1.0, 1.0);
        return;
    }
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vScreen = vec2(0.0);
    gl_Position = uViewProjection * world;
}
)glsl";

constexpr const char* kFragmentSource = R"glsl(#version 330 core
const int kMaxLights = 8;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vScreen;

uniform vec4 uColor;
uniform vec3 uCameraPosition;
uniform int uSky;
uniform mat3 uSkyBasis;
uniform vec2 uSkyTangents;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec3 uLightDirection[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform vec4 uLightParams[kMaxLights];

out vec4 fragColor;

// Display colours of the backdrop by the height of the view ray.
const vec3 kZenith = vec3(0.33, 0.52, 0.80);
const vec3 kHorizon = vec3(0.80, 0.86, 0.92);
const vec3 kBelow = vec3(0.34, 0.36, 0.40);
// Linear ambient light from the sky above and the ground below.
const vec3 kAmbientSky = vec3(0.20, 0.23, 0.28);
const vec3 kAmbientGround = vec3(0.08, 0.075, 0.07);
const float kShininess = 48.0;
const float kSpecular = 0.25;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

void main() {
    if (uSky == 1) {
        vec3 ray = normalize(uSkyBasis * vec3(vScreen * uSkyTangents, 1.0));
        vec3 sky = ray.y >= 0.0 ? mix(kHorizon, kZenith, sqrt(ray.y))
                                : mix(kHorizon, kBelow, sqrt(min(-ray.y * 4.0, 1.0)));
        fragColor = vec4(sky, 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 albedo = ToLinear(uColor.rgb);
    vec3 diffuse = mix(kAmbientGround, kAmbientSky, 0.5 + 0.5 * n.y);
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight;
        float reach = 1.0;
        if (uLightPosition[i].w == 0.0) {
            toLight = -uLightDirection[i];
        } else {
            vec3 offset = uLightPosition[i].xyz - vWorldPosition;
            float distance = length(offset);
            toLight = offset / max(distance, 1e-4);
            float range = max(uLightParams[i].x, 1e-4);
            float fade = clamp(1.0 - (distance * distance) / (range * range), 0.0, 1.0);
            reach = fade * fade;
            if (uLightPosition[i].w == 2.0) {
                float cone = dot(-toLight, uLightDirection[i]);
                float edge = uLightParams[i].y;
                reach *= smoothstep(edge, mix(edge, 1.0, 0.15), cone);
            }
        }
        float lambert = max(dot(n, toLight), 0.0);
        diffuse += uLightColor[i] * lambert * reach;
        if (lambert > 0.0) {
            vec3 halfway = normalize(toLight + toEye);
            highlight += uLightColor[i] * (kSpecular * pow(max(dot(n, halfway), 0.0), kShininess) * reach);
        }
    }
    fragColor = vec4(ToDisplay(albedo * diffuse + highlight), uColor.a);
}
)glsl";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return "(no log)";
    }
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint Compile(GLenum stage, const char* source, const char* what, std::string* error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            *error =
                std::string("the ") + what + " shader does not compile: " + InfoLog(shader, false);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool SceneProgram::Build(std::string* error) {
    Release();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource, "vertex", error);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource, "fragment", error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            *error = "the scene shader program does not link: " + InfoLog(id, true);
        }
        Release();
        return false;
    }
    model = glGetUniformLocation(id, "uModel");
    normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    color = glGetUniformLocation(id, "uColor");
    cameraPosition = glGetUniformLocation(id, "uCameraPosition");
    sky = glGetUniformLocation(id, "uSky");
    skyBasis = glGetUniformLocation(id, "uSkyBasis");
    skyTangents = glGetUniformLocation(id, "uSkyTangents");
    lightCount = glGetUniformLocation(id, "uLightCount");
    lightPosition = glGetUniformLocation(id, "uLightPosition");
    lightDirection = glGetUniformLocation(id, "uLightDirection");
    lightColor = glGetUniformLocation(id, "uLightColor");
    lightParams = glGetUniformLocation(id, "uLightParams");
    return true;
}

void SceneProgram::Release() {
    if (id != 0) {
        glDeleteProgram(id);
    }
    *this = SceneProgram{};
}

} // namespace render
