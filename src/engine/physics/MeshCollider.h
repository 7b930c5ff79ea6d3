#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/MeshGeometry.h"

#include <memory>
#include <vector>

namespace engine {

/// A collider made of triangles in the object's local space.
///
/// A static mesh collides as its triangles. A convex one, and any mesh that belongs to a
/// rigid body, collides as the convex hull of its vertices.
class MeshCollider final : public Collider {
public:
    /// Replaces the mesh: `indices` holds three vertex indices per triangle. A count that is
    /// not a multiple of three or an index outside `vertices` is refused with an error line
    /// (the collider keeps its previous mesh).
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    /// The same with every triangle of `geometry` (a mesh registered for drawing, say).
    void SetMesh(const MeshGeometry& geometry);
    /// Replaces the mesh with one that other colliders may share: a static collider at unit
    /// scale then reuses the search tree the mesh built the first time it collided. Null is
    /// refused with an error line.
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::vector<Vector3>& vertices() const { return mesh_->vertices(); }
    const std::vector<int>& indices() const { return mesh_->indices(); }
    /// Never null.
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }

    bool convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    void Describe(detail::ShapeDesc& desc) const override;

    std::shared_ptr<const CollisionMesh> mesh_ = CollisionMesh::Empty();
    bool convex_ = false;
};

} // namespace engine
