/*
 * Keeps meshes by name, either given whole or as a recipe that runs at the first lookup. Both ways
 * go through the same check, Fault, whose text is logged by Refuse: whole geometry is checked on
 * registration, a recipe's result inside Find. Each accepted registration takes the next revision
 * number.
 */
#include "engine/render/MeshRegistry.h"

#include "engine/log/Log.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace engine {

bool MeshRegistry::Refuse(const std::string& name, const std::string& reason) const {
    log_.Error("Meshes: \"" + name + "\" refused: " + reason);
    return false;
}

// Returns the first problem found as text for the log. Geometry with no positions, normals or
// indices passes, since 0 matches 0 and is a multiple of 3.
std::string MeshRegistry::Fault(const MeshGeometry& geometry) {
    if (geometry.normals.size() != geometry.positions.size()) {
        return std::to_string(geometry.normals.size()) + " normals for " +
               std::to_string(geometry.positions.size()) + " positions";
    }
    for (const Vector3& p : geometry.positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return "a position is not finite";
        }
    }
    if (geometry.indices.size() % 3 != 0) {
        return std::to_string(geometry.indices.size()) + " indices do not make whole triangles";
    }
    for (const std::uint32_t index : geometry.indices) {
        if (index >= geometry.positions.size()) {
            return "index " + std::to_string(index) + " is past the " +
                   std::to_string(geometry.positions.size()) + " positions";
        }
    }
    std::size_t total = 0;
    for (const std::uint32_t count : geometry.subMeshCounts) {
        if (count % 3 != 0) {
            return "a sub-mesh of " + std::to_string(count) +
                   " indices does not make whole triangles";
        }
        total += count;
    }
    // Counts of 6 and 3 fit 9 indices; 6 and 6 are refused as holding 12 of 9.
    if (!geometry.subMeshCounts.empty() && total != geometry.indices.size()) {
        return "the sub-meshes hold " + std::to_string(total) + " of " +
               std::to_string(geometry.indices.size()) + " indices";
    }
    return {};
}

bool MeshRegistry::Register(std::string name, MeshGeometry geometry) {
    if (name.empty()) {
        return Refuse(name, "a mesh needs a name");
    }
    if (const std::string fault = Fault(geometry); !fault.empty()) {
        return Refuse(name, fault);
    }
    // A recipe left from an earlier registration would run at the next Find and overwrite this
    // geometry.
    recipes_.erase(name);
    Entry& entry = entries_[std::move(name)];
    entry.geometry = std::move(geometry);
    entry.revision = nextRevision_++;
    return true;
}

bool MeshRegistry::Register(std::string name, std::function<MeshGeometry()> make) {
    if (name.empty()) {
        return Refuse(name, "a mesh needs a name");
    }
    // The revision is taken now: the name has new geometry from this moment, built or not.
    entries_.erase(name);
    // The entry stands with empty geometry until Find builds it, and size() already counts it.
    Entry& entry = entries_[name];
    entry.revision = nextRevision_++;
    recipes_[std::move(name)] = std::move(make);
    return true;
}

const MeshRegistry::Entry* MeshRegistry::Find(std::string_view name) const {
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
        return nullptr;
    }
    if (const auto recipe = recipes_.find(name); recipe != recipes_.end()) {
        // The recipe is taken out of the map before it runs, so a lookup of the same name from
        // inside it does not run it again.
        const std::function<MeshGeometry()> make = std::move(recipe->second);
        recipes_.erase(recipe);
        MeshGeometry geometry = make();
        if (const std::string fault = Fault(geometry); !fault.empty()) {
            Refuse(found->first, fault);
            entries_.erase(found);
            return nullptr;
        }
        // The revision stays the one given at registration; building the mesh is not a new change.
        found->second.geometry = std::move(geometry);
    }
    return &found->second;
}

} // namespace engine
