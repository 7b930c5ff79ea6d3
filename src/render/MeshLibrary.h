#pragma once

#include "render/Frustum.h"
#include "render/Meshes.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
struct MeshGeometry;
class MeshRegistry;
} // namespace engine

namespace render {

/// Every mesh a renderer can name, by id: the primitive shapes first (their ids are the
/// `MeshKind` values), then the car models (CarModels.h) and the meshes a scene registered
/// (engine::MeshRegistry), each built the first time a renderer names it. Ids stay valid for the
/// library's life; a registered name keeps its id when it gets new geometry.
class MeshLibrary {
public:
    struct Lookup {
        int id = 0;
        /// False for a name no mesh has: `id` is then the box.
        bool known = true;
        /// The first lookup of this name (when an unknown name is worth a warning).
        bool firstTime = false;
        /// A lighter build of the same model (a traffic car's body with fewer facets, for far
        /// off); -1 for none.
        int lighter = -1;
    };

    MeshLibrary();

    /// The mesh a renderer's mesh name asks for: what `registry` (when given) holds under it
    /// first, then the built-in meshes. Only a name's first lookup, or a registered name's
    /// first lookup since it changed, builds or allocates anything.
    Lookup Find(const std::string& name, const engine::MeshRegistry* registry = nullptr);

    /// The mesh with `id` (0 to size() - 1; other ids give the box).
    const MeshData& mesh(int id) const;
    int size() const { return static_cast<int>(meshes_.size()); }
    /// Changes when the mesh with `id` is rebuilt (0 for a mesh never rebuilt).
    std::uint64_t revision(int id) const;
    /// The ball around the mesh with `id` in its own space, found once per build of it.
    const BoundingSphere& bounds(int id) const;

private:
    struct Registered {
        int id = 0;
        std::uint64_t revision = 0;
    };

    void Add(MeshData mesh, std::uint64_t revision);
    void Replace(int id, MeshData mesh, std::uint64_t revision);
    /// The id of the far build of a lite car body named `name`; -1 for any other name.
    int LighterBuild(const std::string& name);

    std::vector<MeshData> meshes_;
    std::vector<std::uint64_t> revisions_; // per id
    std::vector<BoundingSphere> bounds_;   // per id
    std::unordered_map<std::string, Lookup> names_;
    std::unordered_map<std::string, int> models_; // model name (no car prefix) to id
    std::unordered_map<std::string, Registered> registered_;
};

/// The drawn form of registered geometry: normals made unit length (a zero one points up),
/// vertex colours decoded to linear light (white where there are none).
MeshData MeshFromGeometry(const engine::MeshGeometry& geometry);

} // namespace render
