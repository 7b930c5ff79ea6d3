#pragma once

// Bullet's side of a CollisionMesh. Only the physics module's own sources include this header.

#include "engine/physics/CollisionMesh.h"

#include <btBulletCollisionCommon.h>
#include <memory>

namespace engine::detail {

/// A mesh's triangles as Bullet holds them, and the tree over them, at unit scale. Shapes made
/// from it never scale or refit it, so it stays as built for as long as it lives.
struct MeshTree {
    std::unique_ptr<btTriangleMesh> triangles;
    /// Owns the tree; null when the mesh has no triangles.
    std::unique_ptr<btBvhTriangleMeshShape> owner;
};

/// A static triangle-mesh shape of its own (its user pointer is the caller's) over the mesh's
/// shared tree, keeping the mesh alive as long as the shape lives; null when the mesh has no
/// triangles. Collides exactly as a shape built from the same triangles at unit scale.
std::unique_ptr<btCollisionShape> ShapeOverTree(std::shared_ptr<const CollisionMesh> mesh);

} // namespace engine::detail
