#include "content/SceneTable.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace content {

void RegisterScenes(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.scenes();
    // The lobby is the showroom garage that every drive exits to, so it answers to "Garage";
    // the tuning garage is the parts shop, so the showroom's shop button ("Shop") opens it.
    scenes.Register(kLobbyScene, "Garage", [](engine::Engine& e) { e.CreateObject("Lobby"); });
    scenes.Register(kFreeRideScene, "FreeRide",
                    [](engine::Engine& e) { e.CreateObject("FreeRide"); });
    scenes.Register(kGarageScene, "Shop", [](engine::Engine& e) { e.CreateObject("Tuning"); });
    scenes.Register(kRankedSummerScene, "PassSummer",
                    [](engine::Engine& e) { e.CreateObject("PassSummer"); });
    scenes.Register(kRankedWinterScene, "PassWinter",
                    [](engine::Engine& e) { e.CreateObject("PassWinter"); });
}

} // namespace content
