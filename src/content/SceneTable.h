#pragma once

namespace engine {
class Engine;
}

namespace content {

/// Build indices of the game's scenes.
enum SceneIndex : int {
    kLobbyScene = 0,
    kFreeRideScene = 1,
    kGarageScene = 2,
    kRankedSummerScene = 3,
    kRankedWinterScene = 4,
};

/// Registers every scene of the game in the engine's build table.
void RegisterScenes(engine::Engine& engine);

/// The free-ride scene's builder; without `parkingLevels` the town is built with empty level
/// roots (the yardstick of what the levels add to the load).
void BuildFreeRideScene(engine::Engine& engine, bool parkingLevels = true);

} // namespace content
