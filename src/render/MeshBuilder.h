#pragma once

#include "engine/math/Vector3.h"
#include "render/Matrices.h"
#include "render/Meshes.h"

#include <cstdint>

namespace render {

/// Collects the vertices and triangles of a mesh, sub-mesh by sub-mesh.
///
/// Each triangle is wound to face the way its vertex normals point (clockwise seen from that
/// side, see Meshes.h), so shapes get their winding right by construction, mirrored parts
/// included.
class MeshBuilder {
public:
    /// Adds a vertex; `normal` is expected to be unit length. Returns its index.
    std::uint32_t Vertex(const engine::Vector3& position, const engine::Vector3& normal);
    /// Adds a triangle (dropped when it has no area).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles over the corners a, b, c, d taken in order around the quad.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    /// Adds every triangle of `mesh`, moved by `transform` (normals follow it), to the open
    /// sub-mesh. A transform that flattens the mesh adds nothing.
    void Append(const MeshData& mesh, const Matrix4& transform);
    /// Closes the open sub-mesh: the triangles added since the last one.
    void EndSubMesh();
    /// The mesh built so far; the builder starts over empty.
    MeshData Take();

private:
    MeshData data_;
};

} // namespace render
