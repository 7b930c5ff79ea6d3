#include "render/SceneProgram.h"

#include <string>
#include <vector>

namespace render {

namespace {

constexpr const char* kSurfaceVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uHaze;

out vec3 vWorldPosition;
out vec3 vNormal;
out float vHaze;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // Distance haze toward the far plane, so that the world fades out rather than ends; per
    // vertex, as it changes slowly over a surface and a software rasteriser pays per fragment.
    float haze = clamp((length(uCameraPosition - world.xyz) - uHaze.x) /
                       max(uHaze.y - uHaze.x, 1.0), 0.0, 1.0);
    vHaze = haze * haze;
    gl_Position = uViewProjection * world;
}
)glsl";

constexpr const char* kSurfaceFragment = R"glsl(#version 330 core
const int kMaxLights = 8;

in vec3 vWorldPosition;
in vec3 vNormal;
in float vHaze;

uniform vec4 uAlbedo;
uniform vec3 uEmission;
uniform vec3 uCameraPosition;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec3 uLightDirection[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform vec4 uLightParams[kMaxLights];

out vec4 fragColor;

// Linear ambient light from the sky above and the ground below.
const vec3 kAmbientSky = vec3(0.20, 0.23, 0.28);
const vec3 kAmbientGround = vec3(0.08, 0.075, 0.07);
const float kSpecular = 0.25;
// The sky's horizon colour (display values), which the haze fades distant surfaces into.
const vec3 kHazeColor = vec3(0.80, 0.86, 0.92);

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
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
        diffuse += uLightColor[i] * (lambert * reach);
        // A highlight of exponent 32 by squaring: pow() is dear on a software rasteriser.
        float h = max(dot(n, normalize(toLight + toEye)), 0.0);
        h *= h;
        h *= h;
        h *= h;
        h *= h;
        h *= h;
        highlight += uLightColor[i] * (kSpecular * h * reach * step(0.0, lambert));
    }
    vec3 color = sqrt(max(uAlbedo.rgb * diffuse + highlight + uEmission, vec3(0.0)));
    fragColor = vec4(mix(color, kHazeColor, vHaze), uAlbedo.a);
}
)glsl";

constexpr const char* kSkyVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;

out vec2 vScreen;

void main() {
    // The full-screen triangle, on the far plane.
    vScreen = aPosition.xy;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)glsl";

constexpr const char* kSkyFragment = R"glsl(#version 330 core
in vec2 vScreen;

uniform mat3 uSkyBasis;
uniform vec2 uSkyTangents;

out vec4 fragColor;

// Display colours of the backdrop by the height of the view ray.
const vec3 kZenith = vec3(0.33, 0.52, 0.80);
const vec3 kHorizon = vec3(0.80, 0.86, 0.92);
const vec3 kBelow = vec3(0.34, 0.36, 0.40);

void main() {
    vec3 ray = normalize(uSkyBasis * vec3(vScreen * uSkyTangents, 1.0));
    vec3 sky = ray.y >= 0.0 ? mix(kHorizon, kZenith, sqrt(ray.y))
                            : mix(kHorizon, kBelow, sqrt(min(-ray.y * 4.0, 1.0)));
    fragColor = vec4(sky, 1.0);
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

// Compiles and links one program; 0 (with `error` set) on failure.
GLuint Link(const char* vertexSource, const char* fragmentSource, const char* what,
            std::string* error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, "vertex", error);
    if (vertex == 0) {
        return 0;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, "fragment", error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error != nullptr) {
            *error = std::string("the ") + what +
                     " shader program does not link: " + InfoLog(program, true);
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

bool SceneProgram::Build(std::string* error) {
    Release();
    surface = Link(kSurfaceVertex, kSurfaceFragment, "surface", error);
    sky = surface != 0 ? Link(kSkyVertex, kSkyFragment, "sky", error) : 0;
    if (sky == 0) {
        Release();
        return false;
    }
    model = glGetUniformLocation(surface, "uModel");
    normalMatrix = glGetUniformLocation(surface, "uNormalMatrix");
    viewProjection = glGetUniformLocation(surface, "uViewProjection");
    albedo = glGetUniformLocation(surface, "uAlbedo");
    emission = glGetUniformLocation(surface, "uEmission");
    cameraPosition = glGetUniformLocation(surface, "uCameraPosition");
    haze = glGetUniformLocation(surface, "uHaze");
    lightCount = glGetUniformLocation(surface, "uLightCount");
    lightPosition = glGetUniformLocation(surface, "uLightPosition");
    lightDirection = glGetUniformLocation(surface, "uLightDirection");
    lightColor = glGetUniformLocation(surface, "uLightColor");
    lightParams = glGetUniformLocation(surface, "uLightParams");
    skyBasis = glGetUniformLocation(sky, "uSkyBasis");
    skyTangents = glGetUniformLocation(sky, "uSkyTangents");
    return true;
}

void SceneProgram::Release() {
    if (surface != 0) {
        glDeleteProgram(surface);
    }
    if (sky != 0) {
        glDeleteProgram(sky);
    }
    *this = SceneProgram{};
}

} // namespace render
