#pragma once

#include "render/MeshLibrary.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

/// The GL copies of the mesh library (and the sky's full-screen triangle and grid): one vertex
/// array with its vertex and index buffers per mesh, uploaded when the library first holds it.
/// Internal to the render layer; needs the renderer's GL context current.
///
/// Vertex layout: attribute 0 the position, attribute 1 the normal, attribute 2 the tint (three
/// floats each).
class MeshBuffers {
public:
    struct Range {
        GLsizei indexCount = 0;
        /// Byte offset into the bound index buffer (32-bit indices).
        std::size_t indexOffset = 0;
    };

    /// Uploads the sky's triangle and grid and what `library` holds; false with a reason on a GL
    /// error.
    bool Build(const MeshLibrary& library, std::string* error);
    /// Uploads the meshes the library gained or rebuilt since the last call; true when one of
    /// those it held already was rebuilt.
    bool Sync(const MeshLibrary& library);
    void Release();

    /// Binds the mesh (unless it is bound already) and gives the triangles of one of its
    /// sub-meshes: an empty range for an id or sub-mesh that does not exist.
    Range Bind(int mesh, int subMesh);
    Range BindSky();
    /// The screen as a grid of 32 x 18 cells (for a sky worked out at their corners).
    Range BindSkyGrid();
    /// Forgets which mesh is bound (call when something else may have bound a vertex array).
    void Unbind();

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        std::vector<Range> subMeshes;
        std::uint64_t revision = 0; // the library's revision of the mesh uploaded
    };

    static GpuMesh Upload(const MeshData& mesh);
    static void Free(GpuMesh& mesh);
    void BindArray(GLuint vertexArray);

    std::vector<GpuMesh> meshes_;
    GpuMesh sky_;
    GpuMesh skyGrid_;
    GLuint bound_ = 0;
};

} // namespace render
