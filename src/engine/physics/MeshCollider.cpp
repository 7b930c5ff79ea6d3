/*
 * Keeps the triangles a collider is made of and hands them to the physics state. Raw arrays and
 * drawing geometry both end in the shared-pointer overload, which stores the mesh and then reports
 * the shape change. Input refused on the way returns early, so the old mesh and shape stay.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/internal/WorldState.h"

#include <string>
#include <utility>

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    std::string whyNot;
    std::shared_ptr<const CollisionMesh> mesh =
        CollisionMesh::Create(std::move(vertices), std::move(indices), whyNot);
    if (mesh == nullptr) {
        log().Error("Mesh of '" + gameObject().name() + "' " + whyNot);
        return;
    }
    SetMesh(std::move(mesh));
}

void MeshCollider::SetMesh(const MeshGeometry& geometry) {
    SetMesh(geometry.positions, std::vector<int>(geometry.indices.begin(), geometry.indices.end()));
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    if (mesh == nullptr) {
        log().Error("Mesh of '" + gameObject().name() + "' is null");
        return;
    }
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ != convex) {
        convex_ = convex;
        ShapeChanged();
    }
}

void MeshCollider::Describe(detail::ShapeDesc& desc) const {
    desc.kind = detail::ShapeDesc::Kind::Mesh;
    // These two pointers refer to arrays inside the mesh, so they hold only while that mesh lives.
    desc.vertices = &mesh_->vertices();
    desc.indices = &mesh_->indices();
    desc.mesh = mesh_;
    desc.convex = convex_;
}

} // namespace engine
