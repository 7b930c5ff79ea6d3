#include "content/driving/PassModel.h"

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <string>
#include <utility>

namespace content::driving {

namespace {

/// Road drawn and collided as one mesh per this much of its length.
constexpr float kChunkLength = 250.0f;

/// Sample ranges of the chunks, each sharing its first sample with the last of the one before.
std::vector<std::pair<int, int>> Chunks(const PassRoad& road) {
    std::vector<std::pair<int, int>> chunks;
    int first = 0;
    for (int i = 1; i < static_cast<int>(road.samples.size()); ++i) {
        const bool last = i + 1 == static_cast<int>(road.samples.size());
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
    if (mesh == nullptr) {
        log.Error("Pass: the collision mesh of chunk " + std::to_string(chunk) + " " + whyNot);
    }
    return mesh;
}

} // namespace

PassModel MakePassModel(engine::Log& log) {
    PassModel model;
    model.road = LayRoad(PassSegments(), engine::Vector3::Zero, 0.0f);
    for (const auto& [first, last] : Chunks(model.road)) {
        PassModel::Chunk chunk;
        chunk.road = RoadChunk(model.road, first, last);
        chunk.roadCollision = Collision(chunk.road, log, model.chunks.size());
        chunk.rails = RailChunk(model.road, first, last, false);
        chunk.railCollision =
            Collision(RailChunk(model.road, first, last, true), log, model.chunks.size());
        model.chunks.push_back(std::move(chunk));
    }
    const TerrainField field = MakeTerrain(model.road);
    model.terrain = TerrainTiles(field);
    model.trees = PassTrees(model.road, field);
    model.piers = BridgePiers(model.road);
    return model;
}

const PassModel& PassCache::Model(engine::Log& log) {
    if (model_ == nullptr) {
        model_ = std::make_unique<const PassModel>(MakePassModel(log));
    }
    return *model_;
}

} // namespace content::driving
