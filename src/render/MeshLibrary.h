#pragma once

#include "render/Meshes.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace render {

/// Every mesh a renderer can name, by id: the primitive shapes first (their ids are the
/// `MeshKind` values), then the car models (CarModels.h), each built the first time a renderer
/// names it. Ids stay valid for the library's life.
class MeshLibrary {
public:
    struct Lookup {
        int id = 0;
        /// False for a name no mesh has: `id` is then the box.
        bool known = true;
        /// The first lookup of this name (when an unknown name is worth a warning).
        bool firstTime = false;
    };

    MeshLibrary();

    /// The mesh a renderer's mesh name asks for. Only a name's first lookup builds or
    /// allocates anything.
    Lookup Find(const std::string& name);

    /// The mesh with `id` (0 to size() - 1; other ids give the box).
    const MeshData& mesh(int id) const;
    int size() const { return static_cast<int>(meshes_.size()); }

private:
    std::vector<MeshData> meshes_;
    std::unordered_map<std::string, Lookup> names_;
    std::unordered_map<std::string, int> models_; // model name (no car prefix) to id
};

} // namespace render
