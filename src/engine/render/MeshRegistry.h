#pragma once

#include "engine/render/MeshGeometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

/// Geometry that scene code registers under a mesh name, for MeshRenderers to draw and
/// MeshColliders to be built from. Entries belong to the scene that registered them: loading a
/// scene empties the registry before its builder runs.
///
/// A registered name wins over a built-in mesh of the same name.
class MeshRegistry {
public:
    struct Entry {
        MeshGeometry geometry;
        /// Changes whenever the name gets new geometry (never repeats, across clears too), so
        /// that a renderer knows when to upload it again.
        std::uint64_t revision = 0;
    };

    explicit MeshRegistry(Log& log) : log_(log) {}

    /// Registers `geometry` under `name`, replacing what the name had. Refused with an error
    /// line (the name keeps what it had) for an empty name, a normal count that differs from
    /// the position count, a non-finite position, an index count that is not a multiple of
    /// three, an index outside the positions, or sub-mesh counts that do not add up to the
    /// index count in multiples of three.
    bool Register(std::string name, MeshGeometry geometry);
    /// Registers geometry that `make` builds when the name is first looked up, so that a
    /// mesh nobody draws or collides with (every mesh of a headless run that has no mesh
    /// colliders) is never built. What the geometry would be refused for is found then: the
    /// error line is written and the name has no mesh. An empty name is refused at once.
    bool Register(std::string name, std::function<MeshGeometry()> make);
    /// The entry registered under `name`, or null.
    const Entry* Find(std::string_view name) const;
    /// Forgets every entry.
    void Clear() {
        entries_.clear();
        recipes_.clear();
    }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    bool Refuse(const std::string& name, const std::string& reason) const;
    /// Why `geometry` cannot be registered, or empty.
    static std::string Fault(const MeshGeometry& geometry);

    Log& log_;
    // Every name has an entry; a name whose geometry is still to be built has a recipe too.
    // Looking it up builds it: both maps change under a const Find.
    mutable std::map<std::string, Entry, std::less<>> entries_;
    mutable std::map<std::string, std::function<MeshGeometry()>, std::less<>> recipes_;
    std::uint64_t nextRevision_ = 1;
};

} // namespace engine
