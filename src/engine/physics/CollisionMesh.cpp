/*
 * Checks triangle lists, holds them as shared immutable meshes and builds one Bullet tree over
 * each on first use. Create rejects bad indices before construction, so tree() can index the
 * vertices without checks. ShapeOverTree then wraps that tree in a light shape for each caller,
 * and the shape's shared pointer keeps the mesh alive as long as the shape is.
 */
#include "engine/physics/CollisionMesh.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/MeshTree.h"

#include <cstddef>
#include <utility>

namespace engine {

namespace {

/// A shape over a tree it does not own; the mesh it holds keeps tree and triangles alive.
class SharedTreeShape final : public btBvhTriangleMeshShape {
public:
    // The base is initialised before mesh_, so `mesh` is still full when its triangles are read;
    // after the move only mesh_ may be used. The final false stops Bullet building a second tree,
    // and the body supplies the owner's instead. The mesh must have at least one triangle, as the
    // owner is null otherwise.
    explicit SharedTreeShape(std::shared_ptr<const CollisionMesh> mesh)
        : btBvhTriangleMeshShape(mesh->tree().triangles.get(), true, false),
          mesh_(std::move(mesh)) {
        // Read-only from here on: Bullet refits or rescales a tree only when told to.
        setOptimizedBvh(mesh_->tree().owner->getOptimizedBvh());
    }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

} // namespace

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<Vector3> vertices,
                                                           std::vector<int> indices,
                                                           std::string& whyNot) {
    // An empty list passes, since 0 is a multiple of 3, and gives a mesh without triangles.
    if (indices.size() % 3 != 0) {
        whyNot = "has " + std::to_string(indices.size()) + " indices, not a multiple of 3";
        return nullptr;
    }
    for (const int index : indices) {
        // The negative test comes first because the cast would turn -1 into a huge number. With 3
        // vertices, index 2 passes and index 3 is refused.
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            whyNot = "refers to vertex " + std::to_string(index) + " of " +
                     std::to_string(vertices.size());
            return nullptr;
        }
    }
    return std::make_shared<const CollisionMesh>(Checked{}, std::move(vertices),
                                                 std::move(indices));
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(const MeshGeometry& geometry,
                                                           std::string& whyNot) {
    return Create(geometry.positions,
                  std::vector<int>(geometry.indices.begin(), geometry.indices.end()), whyNot);
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Empty() {
    return std::make_shared<const CollisionMesh>(Checked{}, std::vector<Vector3>{},
                                                 std::vector<int>{});
}

CollisionMesh::CollisionMesh(Checked, std::vector<Vector3> vertices, std::vector<int> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

CollisionMesh::~CollisionMesh() = default;

const detail::MeshTree& CollisionMesh::tree() const {
    // Concurrent first callers wait here until one of them has finished building. If the build
    // throws, the flag stays unset and the next call tries again.
    std::call_once(treeBuilt_, [this] {
        auto tree = std::make_unique<detail::MeshTree>();
        tree->triangles = std::make_unique<btTriangleMesh>();
        // Adding 2 to i, not subtracting it from the unsigned size, keeps an empty list from
        // wrapping round. Six indices give triangles at i = 0 and 3.
        for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
            const auto at = [&](std::size_t k) {
                return detail::ToBt(vertices_[static_cast<std::size_t>(indices_[k])]);
            };
            tree->triangles->addTriangle(at(i), at(i + 1), at(i + 2), false);
        }
        // Without triangles the owner stays null, which ShapeOverTree takes as the sign that there
        // is nothing to collide with.
        if (tree->triangles->getNumTriangles() > 0) {
            tree->owner = std::make_unique<btBvhTriangleMeshShape>(tree->triangles.get(), true);
            // Every later shape over these triangles takes the bounds the first one walked them
            // for, the same figures without the walk.
            tree->triangles->setPremadeAabb(tree->owner->getLocalAabbMin(),
                                            tree->owner->getLocalAabbMax());
        }
        // Published last, so tree_ never holds a half-built tree.
        tree_ = std::move(tree);
    });
    return *tree_;
}

namespace detail {

std::unique_ptr<btCollisionShape> ShapeOverTree(std::shared_ptr<const CollisionMesh> mesh) {
    // The null test must come first, since tree() is called on the mesh; that call also triggers
    // the build the first time a shape is wanted.
    if (mesh == nullptr || mesh->tree().owner == nullptr) {
        return nullptr;
    }
    return std::make_unique<SharedTreeShape>(std::move(mesh));
}

} // namespace detail
} // namespace engine
