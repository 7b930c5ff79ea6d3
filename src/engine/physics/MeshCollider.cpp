#include "engine/physics/MeshCollider.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/internal/WorldState.h"

#include <string>

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    if (indices.size() % 3 != 0) {
        log().Error("Mesh of '" + gameObject().name() + "' has " + std::to_string(indices.size()) +
                    " indices, not a multiple of 3");
        return;
    }
    for (const int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            log().Error("Mesh of '" + gameObject().name() + "' refers to vertex " +
                        std::to_string(index) + " of " + std::to_string(vertices.size()));
            return;
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetMesh(const MeshGeometry& geometry) {
    SetMesh(geometry.positions, std::vector<int>(geometry.indices.begin(), geometry.indices.end()));
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ != convex) {
        convex_ = convex;
        ShapeChanged();
    }
}

void MeshCollider::Describe(detail::ShapeDesc& desc) const {
    desc.kind = detail::ShapeDesc::Kind::Mesh;
    desc.vertices = &vertices_;
    desc.indices = &indices_;
    desc.convex = convex_;
}

} // namespace engine
