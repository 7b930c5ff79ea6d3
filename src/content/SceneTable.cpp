#include "content/SceneTable.h"

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarTuning.h"
#include "content/driving/DrivingParts.h"
#include "content/driving/PassModel.h"
#include "content/garage/GarageParts.h"
#include "content/levels/LevelsSection.h"
#include "content/lobby/LobbyParts.h"
#include "content/ui/InterfaceSounds.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/garage/VehicleLoader.h"

#include <memory>
#include <string>
#include <utility>

namespace content {

namespace {

// A scene still to be built: its root, and the spot where the car chosen in the lobby appears.
void BuildStub(engine::Engine& e, std::string name, bool winterTyres = false) {
    engine::GameObject* root = e.CreateObject(std::move(name));
    auto* loader =
        e.CreateObject("CarSpawn", &root->transform())->AddComponent<game::VehicleLoader>();
    loader->vehiclesPaths = cars::CarPaths();
    loader->wearsWinterTyres = winterTyres;
}

} // namespace

void BuildFreeRideScene(engine::Engine& engine, bool parkingLevels) {
    BuildStub(engine, "FreeRide");
    auto parts = driving::StartDrivingParts(engine, "FreeRide");
    driving::BuildTown(parts);
    driving::BuildFreeRide(parts);
    driving::BuildDrivingRig(parts);
    driving::BuildCameras(parts);
    driving::BuildPauseMenu(parts);
    driving::BuildVehicleUi(parts);
    if (parkingLevels) {
        levels::BuildParkingLevels(parts);
    }
}

void RegisterScenes(engine::Engine& engine) {
    const std::vector<cars::CarPaint> paints = cars::RegisterCarTemplates(engine);
    engine::SceneManager& scenes = engine.scenes();
    // The lobby is the showroom garage that every drive exits to, so it answers to "Garage";
    // the tuning garage is the parts shop, so the showroom's shop button ("Shop") opens it.
    scenes.Register(kLobbyScene, "Garage", [paints](engine::Engine& e) {
        lobby::BuildLobbyScene(e, paints);
        ui::BuildInterfaceSounds(e);
    });
    scenes.Register(kFreeRideScene, "FreeRide", [](engine::Engine& e) {
        BuildFreeRideScene(e);
        ui::BuildInterfaceSounds(e);
    });
    scenes.Register(kGarageScene, "Shop", [](engine::Engine& e) {
        garage::BuildGarageScene(e);
        ui::BuildInterfaceSounds(e);
    });
    // Both seasons of the pass build from the same shapes: worked out at the first load of
    // either, kept by this table for every later load and retry.
    auto pass = std::make_shared<driving::PassCache>();
    scenes.Register(kRankedSummerScene, "PassSummer", [pass](engine::Engine& e) {
        BuildStub(e, "PassSummer");
        auto parts = driving::StartDrivingParts(e, "PassSummer");
        driving::BuildPass(parts, false, *pass);
        driving::BuildRankedRun(parts, false);
        driving::BuildDrivingRig(parts);
        driving::BuildCameras(parts);
        driving::BuildPauseMenu(parts);
        driving::BuildVehicleUi(parts);
        ui::BuildInterfaceSounds(e);
    });
    scenes.Register(kRankedWinterScene, "PassWinter", [pass](engine::Engine& e) {
        BuildStub(e, "PassWinter", true);
        auto parts = driving::StartDrivingParts(e, "PassWinter");
        driving::BuildPass(parts, true, *pass);
        driving::BuildRankedRun(parts, true);
        driving::BuildDrivingRig(parts);
        driving::BuildCameras(parts);
        driving::BuildPauseMenu(parts);
        driving::BuildVehicleUi(parts);
        ui::BuildInterfaceSounds(e);
    });
}

} // namespace content
