#pragma once

#include "content/driving/Conifers.h"
#include "content/driving/PassRoad.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/MeshGeometry.h"

#include <vector>

namespace content::driving {

/// The sub-meshes of a road chunk, in material-slot order.
enum RoadSubMesh { kAsphalt = 0, kMarking = 1, kVerge = 2, kRoadSubMeshCount = 3 };
/// The sub-meshes of a guard-rail chunk: the steel, and the top of the beam (where snow lies).
enum RailSubMesh { kRailSteel = 0, kRailTop = 1, kRailSubMeshCount = 2 };
/// The sub-meshes of the terrain: the gentler slopes, and the rock of the steep ones.
enum TerrainSubMesh { kTerrainSlope = 0, kTerrainRock = 1, kTerrainSubMeshCount = 2 };

/// The paved turning bay beyond one end of the road, where the traffic turns back: a disc
/// beyond the end line, seen from the road (`atStart`: behind the first sample, else beyond
/// the last).
struct TurningBay {
    engine::Vector3 origin;
    /// Level, pointing away from the road.
    engine::Vector3 out;
    engine::Vector3 side;

    static constexpr float kCentre = 14.0f;
    static constexpr float kRadius = 16.0f;
    /// The traffic's loop around the bay's middle.
    static constexpr float kLoopRadius = 9.0f;

    static TurningBay At(const PassRoad& road, bool atStart);
    /// Points of the traffic lane that leaves the road's lane on the bay's right, loops round
    /// and comes back on the road's lane on its left.
    std::vector<engine::Vector3> LoopLane() const;
};

/// The road surface of samples `first` to `last` (lanes, markings, verges, and the walls of the
/// embankment or the deck's edge below the verges), with the bays of the ends it reaches.
engine::MeshGeometry RoadChunk(const PassRoad& road, int first, int last);
/// The guard rails both sides of samples `first` to `last` (and round the bays at the ends
/// it reaches): drawn beams and posts, or (`walls`) the collider's upright walls.
engine::MeshGeometry RailChunk(const PassRoad& road, int first, int last, bool walls);
/// The mountain around the road: a height field that stays below the road near it, rises
/// away from it and falls into a gorge under the bridge.
struct TerrainField {
    /// The corner point (column 0, row 0) in the world; columns run along x, rows along z.
    float originX = 0.0f;
    float originZ = 0.0f;
    /// Distance between neighbouring points.
    float cell = 1.0f;
    /// Cells along x and z: there are (columns + 1) x (rows + 1) points.
    int columns = 0;
    int rows = 0;
    /// Row by row.
    std::vector<float> heights;

    /// The height of point (c, r), clamped to the field.
    float At(int c, int r) const;
    /// The height of the ground's surface (the drawn triangles) at a place, clamped to the field.
    float HeightAt(float x, float z) const;
    /// The ground's normal at point (c, r), from its neighbours.
    engine::Vector3 NormalAt(int c, int r) const;
};

/// Below this height trees grow (thinning toward it); above the next one summer keeps snow.
inline constexpr float kTreeLine = 125.0f;
inline constexpr float kSnowLine = 205.0f;

TerrainField MakeTerrain(const PassRoad& road);
/// The field's triangles in square tiles, row by row, so that a renderer can leave out the
/// ones out of view.
std::vector<engine::MeshGeometry> TerrainTiles(const TerrainField& field);
/// The colours of a tile's vertices in a season (`engine::MeshGeometry::colors`): meadow that
/// shifts hue and gives way to scree below the crags and toward the tops, rock in browns and
/// greys, old snow on the highest gentle ground; in winter snow with the rock showing where it
/// is steep. The materials are white: the colours are all in the vertices.
std::vector<engine::Color> TerrainColors(const engine::MeshGeometry& tile, bool winter);

/// The trees in patches of wood below the tree line, on ground gentle enough to root, never
/// near the road (its rails, its bays, the bridge's deck): a car cannot reach them.
std::vector<Tree> PassTrees(const PassRoad& road, const TerrainField& field);

/// A pier of the bridge: its foot (on the gorge's floor), its height up to the deck, and the
/// road's heading over it in degrees.
struct Pier {
    engine::Vector3 base;
    float height = 0.0f;
    float heading = 0.0f;
};
/// The bridge's piers, every 40 m along it.
std::vector<Pier> BridgePiers(const PassRoad& road);

} // namespace content::driving
