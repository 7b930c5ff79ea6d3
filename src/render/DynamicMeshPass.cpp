/*
 * Draws the scene's dynamic meshes in one blended pass and keeps a set of GL buffers for each mesh
 * between frames. Draw finds the meshes, gets or makes the buffers of each, uploads what changed,
 * then has the chunks choose which index ranges to draw. Build must succeed first, and each mesh's
 * vertex array must be bound before its upload, because the index buffer binding belongs to it. A
 * GPU timer runs around the pass and is read in a later frame.
 */
#include "render/DynamicMeshPass.h"

#include "engine/object/GameObject.h"
#include "engine/render/DynamicMesh.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "render/GlProgram.h"

#include <algorithm>
#include <cstddef>

namespace render {

namespace {

constexpr const char* kVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;

uniform mat4 uViewProjection;

out vec4 vColor;
out vec2 vUv;

void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)glsl";

// Across the strip (u from 0 to 1) the edges thin out: a tyre's mark has no hard rim.
constexpr const char* kFragment = R"glsl(#version 330 core
in vec4 vColor;
in vec2 vUv;

uniform vec4 uTint;

out vec4 fragColor;

void main() {
    float edge = smoothstep(0.0, 0.2, vUv.x) * smoothstep(0.0, 0.2, 1.0 - vUv.x);
    fragColor = vec4(uTint.rgb * vColor.rgb, uTint.a * vColor.a * edge);
}
)glsl";

// Uploads the vertex data of the quads in `span`.
template <class T>
void SubData(GLuint buffer, const std::vector<T>& data, engine::DynamicMesh::Range span) {
    // Spans count quads while the arrays hold one T per vertex, so both offset and size are scaled
    // by the vertices of a quad.
    constexpr int kV = engine::DynamicMesh::kVerticesPerQuad;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(span.first * kV * sizeof(T)),
                    static_cast<GLsizeiptr>(span.count * kV * sizeof(T)),
                    data.data() + span.first * kV);
}

template <class T>
void FullData(GLenum target, GLuint buffer, const std::vector<T>& data) {
    // Allocates new storage of exactly the data's size, so it also serves when the number of quads
    // has changed.
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_DYNAMIC_DRAW);
}

} // namespace

bool DynamicMeshPass::Build(std::string* error) {
    // Frees what an earlier Build made, so building again leaks nothing.
    Release();
    program_ = LinkProgram(kVertex, kFragment, "dynamic mesh", error);
    if (program_ == 0) {
        return false;
    }
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    tint_ = glGetUniformLocation(program_, "uTint");
    glGenQueries(1, &timer_);
    return true;
}

// Deleted handles are set back to 0, so a second call does nothing and Build can follow. The GL
// context must still be current.
void DynamicMeshPass::Release() {
    for (Buffers& buffers : buffers_) {
        Free(buffers);
    }
    buffers_.clear();
    if (timer_ != 0) {
        glDeleteQueries(1, &timer_);
        timer_ = 0;
    }
    timerRunning_ = false;
    if (program_ != 0) {
        glDeleteProgram(program_);
        program_ = 0;
    }
}

void DynamicMeshPass::Free(Buffers& buffers) {
    const GLuint data[] = {buffers.positions, buffers.colors, buffers.uvs, buffers.indices};
    // GL ignores the name 0, and the reset below leaves only zeros, so freeing an entry twice is
    // harmless.
    glDeleteBuffers(4, data);
    glDeleteVertexArrays(1, &buffers.vertexArray);
    buffers = {};
}

// Looks the mesh up by its address and makes an entry on the first meeting. The new entry's
// quadCount of 0 makes Upload send everything. The reference holds only until buffers_ next grows
// or shrinks.
DynamicMeshPass::Buffers& DynamicMeshPass::BuffersFor(engine::DynamicMesh& mesh) {
    for (Buffers& buffers : buffers_) {
        if (buffers.mesh.Get() == &mesh) {
            return buffers;
        }
    }
    Buffers& buffers = buffers_.emplace_back();
    buffers.mesh = &mesh;
    glGenVertexArrays(1, &buffers.vertexArray);
    GLuint data[4] = {};
    glGenBuffers(4, data);
    buffers.positions = data[0];
    buffers.colors = data[1];
    buffers.uvs = data[2];
    buffers.indices = data[3];
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.positions);
    glEnableVertexAttribArray(0);
    // The attribute pointer records the buffer bound to GL_ARRAY_BUFFER at this moment, so each
    // buffer is bound just before its own pointer is set.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.colors);
    glEnableVertexAttribArray(1);
    // Colours are stored as four bytes and normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.uvs);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    return buffers;
}

void DynamicMeshPass::Upload(Buffers& buffers, const engine::DynamicMesh& mesh) {
    // The quadCount test matters for a new entry: its revision of 0 could equal the mesh's while
    // its buffers are still empty.
    if (buffers.revision == mesh.revision() && buffers.quadCount > 0) {
        return;
    }
    // The vertex array is bound: the index buffer binding below belongs to it.
    if (mesh.quadCount() != buffers.quadCount) {
        FullData(GL_ARRAY_BUFFER, buffers.positions, mesh.positions());
        FullData(GL_ARRAY_BUFFER, buffers.colors, mesh.colors());
        FullData(GL_ARRAY_BUFFER, buffers.uvs, mesh.uvs());
        // The chunks are laid out anew for the new number of quads before their indices are read
        // for the upload below.
        buffers.chunks.Reset(mesh);
        FullData(GL_ELEMENT_ARRAY_BUFFER, buffers.indices, buffers.chunks.indices());
        buffers.quadCount = mesh.quadCount();
    } else {
        // A ring written past its end within the frames since: its tail and its head, not all.
        const engine::DynamicMesh::Changes changes = mesh.QuadsChangedSince(buffers.revision);
        for (const engine::DynamicMesh::Range& span : changes.spans) {
            if (!span.empty()) {
                SubData(buffers.positions, mesh.positions(), span);
                SubData(buffers.colors, mesh.colors(), span);
                SubData(buffers.uvs, mesh.uvs(), span);
            }
        }
        buffers.chunks.Changed(changes);
    }
    // Remembered only after the upload, since the next call asks the mesh for the changes since
    // this revision.
    buffers.revision = mesh.revision();
}

void DynamicMeshPass::DrawChunks(Buffers& buffers, const engine::DynamicMesh& mesh,
                                 const Frustum& frustum, const QuadChunks::View& view) {
    // Select fills draws_ with the index ranges to draw and rebuilt_ with those whose indices must
    // be sent again. The uploads come before the draw call, which would otherwise read old
    // indices.
    buffers.chunks.Select(mesh, frustum, view, draws_, rebuilt_);
    const std::vector<std::uint32_t>& indices = buffers.chunks.indices();
    for (const QuadChunks::Draw& chunk : rebuilt_) {
        if (chunk.indexCount > 0) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLintptr>(chunk.firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizeiptr>(chunk.indexCount * sizeof(std::uint32_t)),
                            indices.data() + chunk.firstIndex);
        }
    }
    counts_.clear();
    offsets_.clear();
    for (const QuadChunks::Draw& draw : draws_) {
        counts_.push_back(draw.indexCount);
        drawnTriangles_ += draw.indexCount / 3;
        // With an index buffer bound, GL takes this pointer as a byte offset: firstIndex 600
        // becomes 2400.
        offsets_.push_back(reinterpret_cast<const void*>(draw.firstIndex * sizeof(std::uint32_t)));
    }
    if (!counts_.empty()) {
        glMultiDrawElements(GL_TRIANGLES, counts_.data(), GL_UNSIGNED_INT, offsets_.data(),
                            static_cast<GLsizei>(counts_.size()));
    }
}

// Asks whether the result is there before fetching it, as fetching too early would stall the CPU
// until the GPU is done. Until then gpuMs_ keeps its last value; 2,500,000 ns become 2.5 ms.
void DynamicMeshPass::ReadTimer() {
    if (!timerRunning_) {
        return;
    }
    GLint available = 0;
    glGetQueryObjectiv(timer_, GL_QUERY_RESULT_AVAILABLE, &available);
    if (available == 0) {
        return;
    }
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(timer_, GL_QUERY_RESULT, &nanoseconds);
    gpuMs_ = static_cast<double>(nanoseconds) * 1e-6;
    timerRunning_ = false;
}

int DynamicMeshPass::Draw(engine::Engine& engine, const CameraView& camera, int viewportHeight) {
    // Entries still unmarked after the mesh loop are freed at the end.
    for (Buffers& buffers : buffers_) {
        buffers.used = false;
    }
    ReadTimer();
    // There is a single query object, so no new measurement starts while the last one is unread;
    // such frames go untimed.
    const bool timing = !timerRunning_ && timer_ != 0;
    if (timing) {
        glBeginQuery(GL_TIME_ELAPSED, timer_);
    }
    int drawCalls = 0;
    drawnTriangles_ = 0;
    const std::vector<engine::DynamicMesh*> meshes =
        engine.FindObjectsOfType<engine::DynamicMesh>();
    if (!meshes.empty()) {
        glUseProgram(program_);
        glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, camera.viewProjection.m.data());
        glEnable(GL_BLEND);
        // Alpha has its own factors so that blending does not lower the target's: 0.5 drawn over
        // 1.0 stays 1.0, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Marks write no depth, so overlapping ones blend instead of hiding each other.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Drawn on the road they lie on: pulled toward the camera so the road never wins.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    const Frustum frustum(camera.viewProjection);
    QuadChunks::View view;
    view.eye = camera.position;
    view.forward = camera.rotation * engine::Vector3::Forward;
    // A metre one metre ahead spans this many pixels; an orthographic view joins nothing.
    if (!camera.orthographic && camera.tanHalfHeight > 0.0f) {
        // With a viewport 1080 pixels high and tanHalfHeight 0.5, this gives 1080 * 0.5 / 0.5 =
        // 1080 pixels.
        view.pixelsPerMetre = static_cast<float>(viewportHeight) * 0.5f / camera.tanHalfHeight;
    }
    for (engine::DynamicMesh* mesh : meshes) {
        if (!mesh->enabled() || mesh->quadCount() == 0) {
            continue;
        }
        Buffers& buffers = BuffersFor(*mesh);
        buffers.used = true;
        glBindVertexArray(buffers.vertexArray);
        Upload(buffers, *mesh);
        const std::shared_ptr<engine::Material> material = mesh->sharedMaterial();
        // A mesh without a material is drawn in black, still multiplied by its vertex colours.
        const engine::Color tint = material != nullptr ? material->color() : engine::Color::Black;
        glUniform4f(tint_, tint.r, tint.g, tint.b, tint.a);
        DrawChunks(buffers, *mesh, frustum, view);
        ++drawCalls;
    }
    if (!meshes.empty()) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Unbinding keeps later index buffer bindings from changing the last mesh's vertex array.
        glBindVertexArray(0);
        glUseProgram(0);
    }
    if (timing) {
        glEndQuery(GL_TIME_ELAPSED);
        timerRunning_ = true;
    }
    // Meshes gone with their scene give their buffers back.
    std::erase_if(buffers_, [](Buffers& buffers) {
        // A mesh that was disabled, empty or not found this frame loses its buffers too; when it
        // is drawn again, BuffersFor makes new ones and Upload fills them whole.
        if (buffers.used && buffers.mesh.Get() != nullptr) {
            return false;
        }
        Free(buffers);
        return true;
    });
    return drawCalls;
}

} // namespace render
