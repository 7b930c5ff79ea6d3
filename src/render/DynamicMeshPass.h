#pragma once

#include "engine/object/Object.h"
#include "render/QuadChunks.h"
#include "render/SceneWalk.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class DynamicMesh;
class Engine;
} // namespace engine

namespace render {

/// Draws the scene's dynamic meshes (skid marks): unlit, in their material's colour times the
/// vertex colours, blended, pulled just in front of the surface they lie on, after the opaque
/// scene. Each mesh keeps its GL buffers, and a frame uploads only what the mesh published
/// since the last upload. The quads are drawn by chunks (`QuadChunks`): those out of view are
/// left out, and the others drawn with as few triangles as their distance allows. Internal to
/// the render layer; needs the renderer's GL context.
class DynamicMeshPass {
public:
    bool Build(std::string* error);
    void Release();

    /// Draws every enabled dynamic mesh of an active object into a viewport `viewportHeight`
    /// pixels high; returns the draw calls issued.
    int Draw(engine::Engine& engine, const CameraView& camera, int viewportHeight);

    /// GPU time of the pass a few frames ago, milliseconds (0 until the driver has answered).
    double gpuMs() const { return gpuMs_; }
    /// Triangles drawn by the last `Draw`.
    int drawnTriangles() const { return drawnTriangles_; }

private:
    struct Buffers {
        engine::Ref<engine::DynamicMesh> mesh;
        GLuint vertexArray = 0;
        GLuint positions = 0;
        GLuint colors = 0;
        GLuint uvs = 0;
        GLuint indices = 0;
        QuadChunks chunks;
        int quadCount = 0;
        std::uint64_t revision = 0;
        bool used = false;
    };

    Buffers& BuffersFor(engine::DynamicMesh& mesh);
    static void Upload(Buffers& buffers, const engine::DynamicMesh& mesh);
    void DrawChunks(Buffers& buffers, const engine::DynamicMesh& mesh, const Frustum& frustum,
                    const QuadChunks::View& view);
    static void Free(Buffers& buffers);
    void ReadTimer();

    std::vector<Buffers> buffers_;
    // Scratch lists of a frame's chunks, kept to spare their allocation.
    std::vector<QuadChunks::Draw> draws_;
    std::vector<QuadChunks::Draw> rebuilt_;
    std::vector<GLsizei> counts_;
    std::vector<const void*> offsets_;
    GLuint program_ = 0;
    GLint viewProjection_ = -1;
    GLint tint_ = -1;
    GLuint timer_ = 0;
    bool timerRunning_ = false;
    double gpuMs_ = 0.0;
    int drawnTriangles_ = 0;
};

} // namespace render
