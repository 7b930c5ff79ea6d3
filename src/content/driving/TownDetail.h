#pragma once

#include "content/driving/Conifers.h"
#include "content/driving/TownPlan.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshGeometry.h"

#include <vector>

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace content::driving {

/// A building's box as the town stands it: centre and full size, in the town's frame.
struct BuildingBox {
    engine::Vector3 centre;
    engine::Vector3 size;
};

/// The town's small things, merged into one registered mesh per block of the grid so that they
/// cost a few draw calls a block and are culled with it: rows of windows round every building,
/// street lights along the pavements, zebra crossings before every junction and the
/// streets' centre lines (dashed between solid ends). Drawn only, they
/// collide with nothing. Objects "Town/Detail/Block<i>_<j>".
void BuildTownDetail(engine::Engine& engine, engine::Transform& root,
                     const std::vector<BuildingBox>& buildings);

/// The white dashes between the two lanes of each carriageway of the ring road, along its four
/// straights (lanes of one direction: crossing them is allowed), in one sub-mesh.
engine::MeshGeometry RingDividers();

/// The town's woods: conifers scattered on the verge between the grid and the ring (clear of
/// the links across it) and in a belt outside the ring (a clear run of grass is left along the
/// wall), several metres off any asphalt. A
/// car can drive there, so the town gives each trunk a collider.
std::vector<Tree> TownWoods();

} // namespace content::driving
