#pragma once

#include "kit/TagsAndLayers.h"
#include "kit/traffic/Driver.h"

#include <cstdint>
#include <limits>

namespace kit::traffic {

/// Tuning of a traffic system. Distances in metres, speeds in m/s, accelerations in m/s².
struct TrafficSettings {
    IdmParams idm;

    /// Size of a traffic car for the model and for spawning (bumper to bumper, side to side).
    float carLength = 4.5f;
    float carWidth = 1.8f;
    /// For pure-pursuit steering of a car that is a rigid body.
    float wheelbase = 2.6f;
    /// Mass of the rigid body the system gives a car whose template has none.
    float carMass = 1200.0f;
    /// Size of the player's car as a car ahead in a lane.
    float playerLength = 4.5f;
    float playerWidth = 1.8f;

    /// Cars nearer to the player than this are rigid bodies, the others move by the model
    /// alone; a rigid car goes back to the model beyond this plus `rigidHysteresis`. Closing at
    /// 50 m/s, a car is a body for more than a second and a half before the player reaches it.
    float rigidDistance = 80.0f;
    float rigidHysteresis = 20.0f;
    /// How far from the player cars appear (straight-line distance).
    float minSpawnDistance = 80.0f;
    float maxSpawnDistance = 350.0f;
    /// Cars further than this from the player are taken off the road once unseen, and placed
    /// again near the player (ahead of the player while it drives).
    float recycleDistance = 420.0f;
    /// Smallest bumper-to-bumper gap to the next car ahead and behind, in the lane, at a spawn.
    float spawnGap = 20.0f;
    /// Each driver aims for a share of the lane's speed drawn from [1 - speedVariation, 1].
    float speedVariation = 0.15f;
    /// Grip of a rigid car: the most its horizontal velocity may change per second, its tyres'
    /// limit (dry asphalt about 9.5; the traffic's winter tyres on snow about 5). Emergency
    /// braking goes up to it, and no further than `idm.maxBraking`.
    float grip = 9.5f;
    /// A car held up this long, at a crawl behind a stopped car or the player, gives up and is
    /// recycled once out of the player's view.
    float giveUpSeconds = 5.0f;
    /// A rigid car pushed further than this from its lane (a crash) is recycled once unseen.
    float maxLaneOffset = 8.0f;
    /// A rigid car whose velocity a contact changes by more than this in one physics step is
    /// knocked: it becomes a free body under gravity until it comes to rest.
    float knockSpeed = 3.5f;
    /// Layers a rigid car does not touch while it drives (bit n for layer n): the surfaces it
    /// drives on, since it floats at its lane's height on no wheels. Knocked, it touches them.
    std::uint32_t drivenExcludeLayers = 1u << kit::layer::kRoad;

    /// Width over height of the view the player sees (the camera itself has no aspect).
    float viewAspect = 16.0f / 9.0f;
    /// How far the player sees: the camera's far plane, or this when nearer (fog, haze).
    float viewDistance = std::numeric_limits<float>::infinity();
    /// Candidate spawn places tried per frame, over all cars waiting to be placed.
    int spawnAttemptsPerFrame = 32;
    /// Size limit of the pool: a larger vehicle count is clamped to it.
    int maxVehicleCount = 100;
};

} // namespace kit::traffic
