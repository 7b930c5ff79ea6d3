#pragma once

#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace content::driving {

/// A conifer: where it stands and how it looks.
struct Tree {
    /// The foot of its trunk, on the ground.
    engine::Vector3 base;
    float height = 10.0f;
    /// Turn about y in degrees.
    float yaw = 0.0f;
    /// 0 to 1, from a darker to a lighter green.
    float shade = 0.5f;
    /// Part of the denser wood that the higher quality levels add.
    bool dense = false;
};

/// Draws `trees` as low conifers (a trunk and three tiers of boughs, about thirty triangles),
/// merged into one registered mesh per square of `cellSize` metres and per density, so that a
/// wood costs a draw call a square and is culled with it; the dense trees draw from quality
/// level 2 up and cast no shadow. Their colours are in the vertices (one white material), snow on
/// the boughs with `snowy`. Drawn only: they collide with nothing. Objects "<parent>/Wood<x>_<z>"
/// and
/// "<parent>/Wood<x>_<z>Dense", meshes "<meshPrefix>Wood<x>_<z>[Dense]".
void BuildConifers(engine::Engine& engine, engine::Transform& parent, const std::string& meshPrefix,
                   const std::vector<Tree>& trees, bool snowy, float cellSize);

} // namespace content::driving
