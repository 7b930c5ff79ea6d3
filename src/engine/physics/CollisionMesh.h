#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/MeshGeometry.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct MeshTree;
} // namespace detail

/// Triangles for MeshColliders, with the search tree a static collider needs built once.
///
/// Immutable once made: colliders hold it by shared pointer, so a scene that is built again
/// (a retry, the same road in another season) hands its colliders the meshes it made the first
/// time and Bullet's tree over them is not built again. The tree is read-only after it is
/// built, so colliders of different engines, even on different threads, may share one mesh.
class CollisionMesh {
public:
    /// The mesh of `indices` (three vertex indices per triangle) into `vertices`; null with the
    /// reason in `whyNot` for an index count that is not a multiple of three or an index outside
    /// `vertices`.
    static std::shared_ptr<const CollisionMesh>
    Create(std::vector<Vector3> vertices, std::vector<int> indices, std::string& whyNot);
    /// The same with every triangle of `geometry`.
    static std::shared_ptr<const CollisionMesh> Create(const MeshGeometry& geometry,
                                                       std::string& whyNot);

    /// A mesh of no triangles, which collides with nothing.
    static std::shared_ptr<const CollisionMesh> Empty();

    /// Only `Create` and `Empty` make one, after checking the indices: the tree relies on them.
    class Checked {
        friend class CollisionMesh;
        Checked() = default;
    };
    CollisionMesh(Checked, std::vector<Vector3> vertices, std::vector<int> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    /// Bullet's triangles and tree at unit scale, built on the first call (the physics module's;
    /// safe to call from several threads).
    const detail::MeshTree& tree() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    mutable std::once_flag treeBuilt_;
    mutable std::unique_ptr<detail::MeshTree> tree_;
};

} // namespace engine
