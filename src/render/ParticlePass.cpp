/*
 * Turns the particles of a frame into camera-facing quads and draws them with one indexed call.
 * Draw writes four vertices per visible particle to vertices_ and a sort key to puffs_, then
 * copies the quads into sorted_ in key order and uploads that. The index buffer holds a fixed
 * pattern that depends only on the particle count, so EnsureIndices refills it just when it must
 * grow. Build has to succeed before Draw is called, and Release returns the object to its unbuilt
 * state.
 */
#include "render/ParticlePass.h"

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "render/GlProgram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace render {

namespace {

// The attribute locations must match those Build sets up. Corners run from -1 to 1, so the factor
// 0.5 makes aSize the full width: size 2 reaches 1 unit to each side of the centre.
constexpr const char* kVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColor;

void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 world = aCenter + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * aSize);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)glsl";

// Densest in the middle, nothing at the rim: overlapping puffs read as one cloud.
constexpr const char* kFragment = R"glsl(#version 330 core
in vec2 vCorner;
in vec4 vColor;

out vec4 fragColor;

void main() {
    float r2 = dot(vCorner, vCorner);
    float soft = max(0.0, 1.0 - r2);
    fragColor = vec4(vColor.rgb, vColor.a * soft * soft);
}
)glsl";

// Bottom left, bottom right, top left, top right: EnsureIndices relies on this order. A corner has
// a squared length of 2, so the fragment shader's falloff has reached zero well before it and the
// quad's outline does not show.
constexpr float kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};

} // namespace

bool ParticlePass::Build(std::string* error) {
    // Building again first frees what an earlier Build made. A failed link returns before any
    // buffer exists, which is why Release can judge by program_ alone.
    Release();
    program_ = LinkProgram(kVertex, kFragment, "particles", error);
    if (program_ == 0) {
        return false;
    }
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    cameraRight_ = glGetUniformLocation(program_, "uCameraRight");
    cameraUp_ = glGetUniformLocation(program_, "uCameraUp");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment together with the layout, so
    // vertexBuffer_ must be bound before the attribute calls.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, center)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, size)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // The index buffer binding belongs to the vertex array, so it is made while that is bound and
    // not undone before it is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    return true;
}

void ParticlePass::Release() {
    if (program_ == 0) {
        return;
    }
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
    program_ = 0;
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    // The next Build makes an empty index buffer. A capacity left over from the old one would make
    // EnsureIndices skip filling it.
    indexCapacity_ = 0;
}

// Uploads to whatever index buffer the bound vertex array holds, so vertexArray_ must be bound by
// the caller.
void ParticlePass::EnsureIndices(int particles) {
    if (particles <= indexCapacity_) {
        return;
    }
    // Growing at least twofold keeps refills rare while the count climbs: from 100, a request for
    // 130 gives 200 and one for 500 gives 500.
    indexCapacity_ = std::max(particles, 2 * indexCapacity_);
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(indexCapacity_) * 6);
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(indexCapacity_); ++q) {
        const std::uint32_t v = 4 * q;
        // Two triangles sharing the diagonal from v + 1 to v + 2. Particle 1 gets 4, 5, 6, 6, 5,
        // 7.
        indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

int ParticlePass::Draw(engine::Engine& engine, const CameraView& camera) {
    drawn_ = 0;
    vertices_.clear();
    puffs_.clear();
    for (const engine::ParticleSystem* system :
         engine.FindObjectsOfType<engine::ParticleSystem>()) {
        if (!system->enabled()) {
            continue;
        }
        for (const engine::ParticleSystem::Particle& p : system->particles()) {
            const float size = system->SizeOf(p);
            const engine::Color color = system->ColorOf(p);
            if (color.a <= 0.0f || size <= 0.0f) {
                continue;
            }
            // Taken before the four vertices are added, so `first` is where this quad starts: 8
            // for the third puff. Squared distances sort the same way as distances and need no
            // root.
            puffs_.push_back({(p.position - camera.position).SqrMagnitude(), vertices_.size()});
            for (const auto& corner : kCorners) {
                vertices_.push_back({{p.position.x, p.position.y, p.position.z},
                                     {corner[0], corner[1]},
                                     size,
                                     {color.r, color.g, color.b, color.a}});
            }
        }
    }
    if (puffs_.empty()) {
        return 0;
    }
    // Blending depends on order, so the farthest go first. Sorting these small keys avoids moving
    // whole quads about. Puffs at equal distance may come out in either order.
    std::sort(puffs_.begin(), puffs_.end(),
              [](const Puff& a, const Puff& b) { return a.distanceSqr > b.distanceSqr; });
    sorted_.clear();
    for (const Puff& puff : puffs_) {
        sorted_.insert(sorted_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(puff.first),
                       vertices_.begin() + static_cast<std::ptrdiff_t>(puff.first + 4));
    }
    drawn_ = static_cast<int>(puffs_.size());

    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, camera.viewProjection.m.data());
    const engine::Vector3 right = camera.rotation * engine::Vector3::Right;
    const engine::Vector3 up = camera.rotation * engine::Vector3::Up;
    glUniform3f(cameraRight_, right.x, right.y, right.z);
    glUniform3f(cameraUp_, up.x, up.y, up.z);
    glBindVertexArray(vertexArray_);
    EnsureIndices(drawn_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A whole new store each frame lets the driver keep the old one for draws still in progress.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(Vertex)),
                 sorted_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 x 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Puffs must not write depth, or a near one could hide parts of others. Blending, this mask
    // and the culling switch keep these settings after Draw returns.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, 6 * drawn_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glUseProgram(0);
    return 1;
}

} // namespace render
