#pragma once

#include "content/driving/PassGeometry.h"
#include "content/driving/PassRoad.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/render/MeshGeometry.h"
#include "kit/traffic/RoadNetwork.h"

#include <memory>
#include <vector>

namespace engine {
class Log;
} // namespace engine

namespace content::driving {

/// The shapes of the pass, the same in both seasons (only the colours differ): what is costly
/// to work out when a pass scene is built. Immutable once made.
struct PassModel {
    /// One stretch of the road, drawn and collided as one mesh each.
    struct Chunk {
        engine::MeshGeometry road;
        /// The road's triangles, for its collider.
        std::shared_ptr<const engine::CollisionMesh> roadCollision;
        engine::MeshGeometry rails;
        /// The rails' upright walls, for their collider.
        std::shared_ptr<const engine::CollisionMesh> railCollision;
    };

    PassRoad road;
    std::vector<Chunk> chunks;
    std::vector<engine::MeshGeometry> terrain;
    std::vector<Tree> trees;
    std::vector<Pier> piers;
    /// The traffic's lanes: both lanes of the road, joined into one circuit by loops round the
    /// turning bays. Each build gives its traffic a copy.
    kit::traffic::RoadNetwork lanes;
};

/// Works the model out; a mesh the collision layer refuses is reported on `log` and left null.
PassModel MakePassModel(engine::Log& log);

/// The pass's model, worked out the first time a pass scene is built and kept for every later
/// build (a retry, the other season). The scene table owns one for its two pass scenes, so it
/// lives as long as the engine whose table it is and no other engine reaches it. The collision
/// meshes inside it build Bullet's trees on first use and keep them, read-only from then on.
class PassCache {
public:
    const PassModel& Model(engine::Log& log);

private:
    std::unique_ptr<const PassModel> model_;
};

} // namespace content::driving
