#include "engine/render/MeshRegistry.h"

#include "engine/log/Log.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {

bool MeshRegistry::Refuse(const std::string& name, const std::string& reason) {
    log_.Error("Meshes: \"" + name + "\" refused: " + reason);
    return false;
}

bool MeshRegistry::Register(std::string name, MeshGeometry geometry) {
    if (name.empty()) {
        return Refuse(name, "a mesh needs a name");
    }
    if (geometry.normals.size() != geometry.positions.size()) {
        return Refuse(name, std::to_string(geometry.normals.size()) + " normals for " +
                                std::to_string(geometry.positions.size()) + " positions");
    }
    for (const Vector3& p : geometry.positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return Refuse(name, "a position is not finite");
        }
    }
    if (geometry.indices.size() % 3 != 0) {
        return Refuse(name, std::to_string(geometry.indices.size()) +
                                " indices do not make whole triangles");
    }
    for (const std::uint32_t index : geometry.indices) {
        if (index >= geometry.positions.size()) {
            return Refuse(name, "index " + std::to_string(index) + " is past the " +
                                    std::to_string(geometry.positions.size()) + " positions");
        }
    }
    std::size_t total = 0;
    for (const std::uint32_t count : geometry.subMeshCounts) {
        if (count % 3 != 0) {
            return Refuse(name, "a sub-mesh of " + std::to_string(count) +
                                    " indices does not make whole triangles");
        }
        total += count;
    }
    if (!geometry.subMeshCounts.empty() && total != geometry.indices.size()) {
        return Refuse(name, "the sub-meshes hold " + std::to_string(total) + " of " +
                                std::to_string(geometry.indices.size()) + " indices");
    }
    Entry& entry = entries_[std::move(name)];
    entry.geometry = std::move(geometry);
    entry.revision = nextRevision_++;
    return true;
}

const MeshRegistry::Entry* MeshRegistry::Find(std::string_view name) const {
    const auto found = entries_.find(name);
    return found != entries_.end() ? &found->second : nullptr;
}

} // namespace engine
