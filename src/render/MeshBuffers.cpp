/*
 * Copies the library's meshes to GL and hands out the index ranges to draw. Build uploads two sky
 * shapes, then fills meshes_ through Sync, where a mesh's position equals its library id; Sync has
 * to run again once the library has changed. The Bind calls share bound_, the vertex array they
 * bound last, so that repeated draws of one mesh skip the GL call. That memory holds only while
 * other code leaves the binding alone, hence Unbind.
 */
#include "render/MeshBuffers.h"

#include <cstdint>
#include <string>

namespace render {

static_assert(sizeof(MeshVertex) == 9 * sizeof(float), "the vertex layout below assumes packing");

MeshBuffers::GpuMesh MeshBuffers::Upload(const MeshData& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // The index buffer binding is part of the vertex array's state, so it is made while that array
    // is bound and is left in place until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // This call records the buffer now bound to GL_ARRAY_BUFFER in the vertex array, which is why
    // that binding can be cleared at the end without losing the attribute's source.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // GL takes a buffer offset in a pointer argument; there is no cast-free way to pass one.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, tint)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (const SubMesh& sub : mesh.subMeshes) {
        // Index positions become byte offsets: a sub-mesh whose firstIndex is 6 gets offset 24.
        gpu.subMeshes.push_back({static_cast<GLsizei>(sub.indexCount),
                                 static_cast<std::size_t>(sub.firstIndex) * sizeof(std::uint32_t)});
    }
    return gpu;
}

void MeshBuffers::Free(GpuMesh& mesh) {
    if (mesh.indexBuffer != 0) {
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    if (mesh.vertexBuffer != 0) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
    }
    if (mesh.vertexArray != 0) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    // Zeroed names make a second Free of the same mesh do nothing, so Release can be repeated.
    mesh = GpuMesh{};
}

bool MeshBuffers::Build(const MeshLibrary& library, std::string* error) {
    Release();
    while (glGetError() != GL_NO_ERROR) {
        // errors left by earlier calls are not the buffers'
    }
    // One triangle that covers the whole screen once clipped.
    MeshData sky;
    // The long edge runs from (3, -1) to (-1, 3), along x + y = 2, and so just touches the screen
    // corner (1, 1); the other two edges lie on the left and bottom borders.
    sky.vertices = {{{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                    {{3.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                    {{-1.0f, 3.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}};
    sky.indices = {0, 1, 2};
    sky.subMeshes = {{0, 3}};
    sky_ = Upload(sky);
    // A grid over the screen, in the screen's proportions, for the sky worked out at its
    // corners.
    constexpr int kColumns = 32;
    constexpr int kRows = 18;
    MeshData grid;
    for (int row = 0; row <= kRows; ++row) {
        for (int column = 0; column <= kColumns; ++column) {
            grid.vertices.push_back({{-1.0f + 2.0f * static_cast<float>(column) / kColumns,
                                      -1.0f + 2.0f * static_cast<float>(row) / kRows, 0.0f},
                                     {0.0f, 0.0f, -1.0f}});
        }
    }
    for (std::uint32_t row = 0; row < kRows; ++row) {
        for (std::uint32_t column = 0; column < kColumns; ++column) {
            // A row holds 33 corners for its 32 cells. Row 1, column 2 gives corner 35 and above
            // 68, so the cell's triangles are 35, 36, 69 and 35, 69, 68.
            const std::uint32_t corner = row * (kColumns + 1) + column;
            const std::uint32_t above = corner + kColumns + 1;
            grid.indices.insert(grid.indices.end(),
                                {corner, corner + 1, above + 1, corner, above + 1, above});
        }
    }
    grid.subMeshes = {{0, static_cast<std::uint32_t>(grid.indices.size())}};
    skyGrid_ = Upload(grid);
    Sync(library);
    // GL keeps an error until it is read, so one check here covers both sky uploads and those made
    // by Sync. Release then drops whatever was created.
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        if (error != nullptr) {
            *error =
                "the mesh buffers could not be created (GL error " + std::to_string(status) + ")";
        }
        Release();
        return false;
    }
    return true;
}

bool MeshBuffers::Sync(const MeshLibrary& library) {
    bool rebuilt = false;
    for (std::size_t id = 0; id < meshes_.size(); ++id) {
        const std::uint64_t revision = library.revision(static_cast<int>(id));
        if (meshes_[id].revision != revision) {
            // The new copy takes the old one's slot, so ids stay the same. Only this case sets the
            // result; meshes uploaded for the first time below do not.
            Free(meshes_[id]);
            meshes_[id] = Upload(library.mesh(static_cast<int>(id)));
            meshes_[id].revision = revision;
            rebuilt = true;
        }
    }
    while (static_cast<int>(meshes_.size()) < library.size()) {
        const auto id = static_cast<int>(meshes_.size());
        meshes_.push_back(Upload(library.mesh(id)));
        meshes_.back().revision = library.revision(id);
    }
    // GL may also give a freed array's name to a new one, so a kept bound_ could match an array
    // that is not bound.
    bound_ = 0; // uploading binds vertex arrays
    return rebuilt;
}

void MeshBuffers::Release() {
    for (GpuMesh& mesh : meshes_) {
        Free(mesh);
    }
    meshes_.clear();
    Free(sky_);
    Free(skyGrid_);
    bound_ = 0;
}

void MeshBuffers::BindArray(GLuint vertexArray) {
    if (vertexArray != bound_) {
        glBindVertexArray(vertexArray);
        bound_ = vertexArray;
    }
}

MeshBuffers::Range MeshBuffers::Bind(int mesh, int subMesh) {
    // A bad id or sub-mesh returns before BindArray, leaving the current binding as it was; the
    // empty range has an index count of 0.
    if (mesh < 0 || mesh >= static_cast<int>(meshes_.size())) {
        return {};
    }
    const GpuMesh& gpu = meshes_[static_cast<std::size_t>(mesh)];
    if (subMesh < 0 || subMesh >= static_cast<int>(gpu.subMeshes.size())) {
        return {};
    }
    BindArray(gpu.vertexArray);
    return gpu.subMeshes[static_cast<std::size_t>(subMesh)];
}

MeshBuffers::Range MeshBuffers::BindSky() {
    BindArray(sky_.vertexArray);
    return sky_.subMeshes.empty() ? Range{} : sky_.subMeshes.front();
}

MeshBuffers::Range MeshBuffers::BindSkyGrid() {
    BindArray(skyGrid_.vertexArray);
    return skyGrid_.subMeshes.empty() ? Range{} : skyGrid_.subMeshes.front();
}

void MeshBuffers::Unbind() {
    glBindVertexArray(0);
    bound_ = 0;
}

} // namespace render
