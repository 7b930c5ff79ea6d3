#include "render/MeshLibrary.h"

#include "render/CarModels.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace render {

namespace {

// Car parts are named per car ("Redstreak/spoiler-gtwing") but shaped alike on every car.
std::string ModelKey(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

MeshLibrary::MeshLibrary() {
    meshes_.reserve(kMeshKindCount);
    for (int k = 0; k < kMeshKindCount; ++k) {
        meshes_.push_back(BuildMesh(static_cast<MeshKind>(k)));
    }
}

MeshLibrary::Lookup MeshLibrary::Find(const std::string& name) {
    if (const auto found = names_.find(name); found != names_.end()) {
        return found->second;
    }
    Lookup lookup;
    if (const std::optional<MeshKind> kind = MeshKindFromName(name)) {
        lookup.id = static_cast<int>(*kind);
    } else if (const auto model = models_.find(ModelKey(name)); model != models_.end()) {
        lookup.id = model->second; // the same part on another car
    } else if (std::optional<MeshData> built = BuildCarModel(name)) {
        meshes_.push_back(std::move(*built));
        lookup.id = size() - 1;
        models_.emplace(ModelKey(name), lookup.id);
    } else {
        lookup.id = static_cast<int>(MeshKind::Box);
        lookup.known = false;
    }
    names_.emplace(name, lookup);
    lookup.firstTime = true;
    return lookup;
}

const MeshData& MeshLibrary::mesh(int id) const {
    const bool valid = id >= 0 && id < size();
    return meshes_[static_cast<std::size_t>(valid ? id : static_cast<int>(MeshKind::Box))];
}

} // namespace render
