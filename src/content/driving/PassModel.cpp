/*
 * Works out the whole pass once and hands out the same result afterwards. The centre line is laid
 * first, from the origin along +z, because the chunks, terrain, trees, piers and lanes are all
 * derived from it. The cache runs that work on its first request and returns a reference to the
 * model it owns, so the reference is good only while the cache lives.
 */
#include "content/driving/PassModel.h"

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "kit/traffic/LaneSpline.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace content::driving {

namespace {

/// Road drawn and collided as one mesh per this much of its length.
constexpr float kChunkLength = 250.0f;
/// The traffic's speed on the open road; the network slows it for the bends.
constexpr float kSpeedLimit = 65.0f / 3.6f;

/// Sample ranges of the chunks, each sharing its first sample with the last of the one before.
std::vector<std::pair<int, int>> Chunks(const PassRoad& road) {
    std::vector<std::pair<int, int>> chunks;
    int first = 0;
    for (int i = 1; i < static_cast<int>(road.samples.size()); ++i) {
        const bool last = i + 1 == static_cast<int>(road.samples.size());
        // The last sample closes a chunk however short it is, so the end of the road is never
        // dropped. With samples 2 m apart on a 600 m road, the ranges are 0-125, 125-250 and
        // 250-300. Fewer than two samples give no chunks.
        if (last || road.samples[static_cast<std::size_t>(i)].s -
                            road.samples[static_cast<std::size_t>(first)].s >=
                        kChunkLength) {
            chunks.emplace_back(first, i);
            first = i;
        }
    }
    return chunks;
}

std::shared_ptr<const engine::CollisionMesh> Collision(const engine::MeshGeometry& geometry,
                                                       engine::Log& log, std::size_t chunk) {
    std::string whyNot;
    std::shared_ptr<const engine::CollisionMesh> mesh =
        engine::CollisionMesh::Create(geometry, whyNot);
    // A refusal does not stop the build: the null is passed on and the chunk keeps its drawn
    // geometry.
    if (mesh == nullptr) {
        log.Error("Pass: the collision mesh of chunk " + std::to_string(chunk) + " " + whyNot);
    }
    return mesh;
}

/// Both lanes of the road, joined into one circuit by loops round the turning bays.
kit::traffic::RoadNetwork Lanes(const PassRoad& road) {
    using kit::traffic::LaneDirection;
    kit::traffic::RoadNetwork network;
    const float offset = 0.5f * RoadProfile::kLaneWidth;
    const std::vector<int> lanes =
        network.AddRoad(road.CentreLine(), false,
                        {{offset, LaneDirection::Forward, kSpeedLimit},
                         {-offset, LaneDirection::Backward, kSpeedLimit}},
                        RoadProfile::kLaneWidth);
    const int endLoop = network.AddLane(
        kit::traffic::LaneSpline(TurningBay::At(road, false).LoopLane(), false), kSpeedLimit);
    const int startLoop = network.AddLane(
        kit::traffic::LaneSpline(TurningBay::At(road, true).LoopLane(), false), kSpeedLimit);
    // Ids come back in the order the lanes were listed, so 0 runs forward, 1.75 m to the positive
    // side, and 1 runs back. Swapping them would join each loop to the wrong ends.
    network.Link(lanes[0], endLoop);
    network.Link(endLoop, lanes[1]);
    network.Link(lanes[1], startLoop);
    network.Link(startLoop, lanes[0]);
    return network;
}

} // namespace

PassModel MakePassModel(engine::Log& log) {
    PassModel model;
    model.road = LayRoad(PassSegments(), engine::Vector3::Zero, 0.0f);
    for (const auto& [first, last] : Chunks(model.road)) {
        PassModel::Chunk chunk;
        chunk.road = RoadChunk(model.road, first, last);
        // The chunk is not yet in the list, so the list's size is the index it is about to get.
        chunk.roadCollision = Collision(chunk.road, log, model.chunks.size());
        chunk.rails = RailChunk(model.road, first, last, false);
        chunk.railCollision =
            Collision(RailChunk(model.road, first, last, true), log, model.chunks.size());
        model.chunks.push_back(std::move(chunk));
    }
    // The tiles and the trees share this one field, which is dropped once both are made.
    const TerrainField field = MakeTerrain(model.road);
    model.terrain = TerrainTiles(field);
    model.trees = PassTrees(model.road, field);
    model.piers = BridgePiers(model.road);
    model.lanes = Lanes(model.road);
    return model;
}

const PassModel& PassCache::Model(engine::Log& log) {
    // A model with refused meshes is kept too, so their errors are logged only on the first call.
    if (model_ == nullptr) {
        model_ = std::make_unique<const PassModel>(MakePassModel(log));
    }
    return *model_;
}

} // namespace content::driving
