/*
 * Keeps meshes under integer ids and finds them by name, building car parts on first request. Find
 * asks the registry first, then the names already answered, then the built-in kinds, the car parts
 * built so far and the car model builder, and falls back to the box. Add and Replace keep meshes_,
 * bounds_ and revisions_ in step, so one id indexes all three. Ids are not reused or removed: a
 * changed registry mesh is replaced in its slot with a new revision.
 */
#include "render/MeshLibrary.h"

#include "content/cars/BodyShape.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRegistry.h"
#include "render/CarModels.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace render {

namespace {

// Car parts are named per car ("Redstreak/spoiler-gtwing") but shaped alike on every car.
std::string ModelKey(const std::string& name) {
    // "Redstreak/spoiler-gtwing" gives "spoiler-gtwing"; a name without a slash is its own key.
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// An sRGB-encoded channel in linear light, as the renderer decodes material colours.
float Linear(float c) {
    return c > 0.0f ? std::pow(c, 2.2f) : 0.0f;
}

} // namespace

MeshLibrary::MeshLibrary() {
    // Built-in meshes go in first and in enum order, so a MeshKind's value is its id; Find and the
    // box fallbacks rely on this.
    for (int k = 0; k < kMeshKindCount; ++k) {
        Add(BuildMesh(static_cast<MeshKind>(k)), 0);
    }
}

void MeshLibrary::Add(MeshData mesh, std::uint64_t revision) {
    bounds_.push_back(EnclosingSphere(mesh.vertices));
    meshes_.push_back(std::move(mesh));
    revisions_.push_back(revision);
}

void MeshLibrary::Replace(int id, MeshData mesh, std::uint64_t revision) {
    // The id is not checked here: it has to come from an earlier Add, as those in registered_ do.
    const auto slot = static_cast<std::size_t>(id);
    bounds_[slot] = EnclosingSphere(mesh.vertices);
    meshes_[slot] = std::move(mesh);
    revisions_[slot] = revision;
}

MeshData MeshFromGeometry(const engine::MeshGeometry& geometry) {
    MeshData mesh;
    mesh.vertices.reserve(geometry.positions.size());
    for (std::size_t i = 0; i < geometry.positions.size(); ++i) {
        // A missing or zero normal becomes Up, so each vertex has a usable direction even when the
        // geometry has fewer normals than positions.
        const engine::Vector3 normal =
            i < geometry.normals.size() ? geometry.normals[i].Normalized() : engine::Vector3::Zero;
        MeshVertex vertex{geometry.positions[i],
                          normal == engine::Vector3::Zero ? engine::Vector3::Up : normal};
        if (i < geometry.colors.size()) {
            const engine::Color& c = geometry.colors[i];
            vertex.tint = {Linear(c.r), Linear(c.g), Linear(c.b)};
        }
        mesh.vertices.push_back(vertex);
    }
    mesh.indices = geometry.indices;
    // Counts turn into consecutive ranges: 6 and 3 give {0, 6} and {6, 3}. Without counts, one
    // sub-mesh covers all the indices.
    std::uint32_t first = 0;
    for (const std::uint32_t count : geometry.subMeshCounts) {
        mesh.subMeshes.push_back({first, count});
        first += count;
    }
    if (mesh.subMeshes.empty()) {
        mesh.subMeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size())});
    }
    return mesh;
}

MeshLibrary::Lookup MeshLibrary::Find(const std::string& name,
                                      const engine::MeshRegistry* registry) {
    if (const engine::MeshRegistry::Entry* entry =
            registry != nullptr ? registry->Find(name) : nullptr) {
        // Registry meshes are remembered in registered_, not names_, so each lookup compares
        // revisions and a changed geometry is picked up under the same id.
        auto [slot, added] = registered_.try_emplace(name);
        if (added) {
            Add(MeshFromGeometry(entry->geometry), entry->revision);
            slot->second = {size() - 1, entry->revision};
        } else if (slot->second.revision != entry->revision) {
            Replace(slot->second.id, MeshFromGeometry(entry->geometry), entry->revision);
            slot->second.revision = entry->revision;
        }
        return {slot->second.id, true, added};
    }
    if (const auto found = names_.find(name); found != names_.end()) {
        return found->second;
    }
    Lookup lookup;
    if (const std::optional<MeshKind> kind = MeshKindFromName(name)) {
        lookup.id = static_cast<int>(*kind);
    } else if (const auto model = models_.find(ModelKey(name)); model != models_.end()) {
        // The id is read before LighterBuild, which calls Find again and may add to models_ and
        // meshes_. The branch below takes size() - 1 before that call for the same reason.
        lookup.id = model->second; // the same part on another car
        lookup.lighter = LighterBuild(name);
    } else if (std::optional<MeshData> built = BuildCarModel(name)) {
        Add(std::move(*built), 0);
        lookup.id = size() - 1;
        models_.emplace(ModelKey(name), lookup.id);
        lookup.lighter = LighterBuild(name);
    } else {
        lookup.id = static_cast<int>(MeshKind::Box);
        lookup.known = false;
    }
    // The stored copy is made before firstTime is set, so only this first answer carries the flag.
    // Unknown names are stored too, and later get the box without another build attempt.
    names_.emplace(name, lookup);
    lookup.firstTime = true;
    return lookup;
}

int MeshLibrary::LighterBuild(const std::string& name) {
    std::optional<content::cars::BodyKey> key = content::cars::ParseBodyMeshName(name);
    // Only a Lite body has a lighter build, its Far one; other names give -1. As Far is not Lite,
    // the nested Find goes no deeper.
    if (!key || key->detail != content::cars::BodyDetail::Lite) {
        return -1;
    }
    key->detail = content::cars::BodyDetail::Far;
    return Find(content::cars::BodyMeshName(*key)).id;
}

const MeshData& MeshLibrary::mesh(int id) const {
    // An id out of range gets the box here and in bounds, while revision answers 0, the value that
    // built-in and car meshes carry as well.
    const bool valid = id >= 0 && id < size();
    return meshes_[static_cast<std::size_t>(valid ? id : static_cast<int>(MeshKind::Box))];
}

std::uint64_t MeshLibrary::revision(int id) const {
    return id >= 0 && id < size() ? revisions_[static_cast<std::size_t>(id)] : 0;
}

const BoundingSphere& MeshLibrary::bounds(int id) const {
    const bool valid = id >= 0 && id < size();
    return bounds_[static_cast<std::size_t>(valid ? id : static_cast<int>(MeshKind::Box))];
}

} // namespace render
