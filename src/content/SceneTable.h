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

} // namespace content
