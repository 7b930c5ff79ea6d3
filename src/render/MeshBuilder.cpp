/*
 * Gathers vertices and triangles into one MeshData, which Take hands over. Vertices come first,
 * since Triangle reads their positions and normals to choose the winding; Quad and Append both go
 * through it. EndSubMesh has to follow each group of triangles: indices added after the last call
 * belong to no sub-mesh.
 */
#include "render/MeshBuilder.h"

#include <optional>
#include <utility>

namespace render {

using engine::Vector3;

std::uint32_t MeshBuilder::Vertex(const Vector3& position, const Vector3& normal) {
    data_.vertices.push_back({position, normal});
    return static_cast<std::uint32_t>(data_.vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const MeshVertex& va = data_.vertices[a];
    const MeshVertex& vb = data_.vertices[b];
    const MeshVertex& vc = data_.vertices[c];
    // In this left-handed frame the cross product points to the side from which a, b, c run
    // clockwise. With (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1): normals along -z keep the order,
    // normals along +z swap b and c.
    const Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
    if (face.SqrMagnitude() < 1e-16f) {
        return; // no area (a lathe's point on the axis): nothing to draw
    }
    if (Vector3::Dot(face, va.normal + vb.normal + vc.normal) < 0.0f) {
        std::swap(b, c);
    }
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Append(const MeshData& mesh, const Matrix4& transform) {
    const std::optional<Matrix3> normals = NormalMatrix(transform);
    if (!normals) {
        return;
    }
    // The mesh's indices count from its own first vertex, so they are shifted by the vertices
    // already here. Its sub-mesh divisions are not kept.
    const auto base = static_cast<std::uint32_t>(data_.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        Vertex(transform.MultiplyPoint(v.position), (*normals * v.normal).Normalized());
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Triangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
    }
}

void MeshBuilder::EndSubMesh() {
    // The open sub-mesh starts where the last one ended. With {0, 6} closed and 15 indices in all,
    // this adds {6, 9}; with nothing new it adds an empty range, which still takes a number.
    const std::uint32_t first = data_.subMeshes.empty() ? 0u
                                                        : data_.subMeshes.back().firstIndex +
                                                              data_.subMeshes.back().indexCount;
    const auto count = static_cast<std::uint32_t>(data_.indices.size()) - first;
    data_.subMeshes.push_back({first, count});
}

MeshData MeshBuilder::Take() {
    MeshData taken = std::move(data_);
    data_ = MeshData{};
    return taken;
}

} // namespace render
