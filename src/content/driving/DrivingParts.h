#pragma once

#include "content/ui/UiBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "kit/TagsAndLayers.h"

#include <string_view>
#include <vector>

namespace game {
class PerevallWinOrLose;
} // namespace game

namespace kit::traffic {
class TrafficSystem;
} // namespace kit::traffic

namespace content::driving {

class PassCache;

/// The layer of the surfaces cars drive on (roads, the town's ground): the wheels stand on it,
/// the chase camera looks through it (its ray from the car, whose origin is on the ground,
/// would graze every dip of the road).
inline constexpr int kRoadLayer = kit::layer::kRoad;
/// The layer of the traffic cars: the chase camera looks past them rather than jump in front
/// of every oncoming car.
inline constexpr int kTrafficLayer = kit::layer::kTraffic;

/// What the sections of a driving scene share while it is being built.
struct DrivingParts {
    explicit DrivingParts(engine::Engine& e) : engine(e) {}

    engine::Engine& engine;
    /// "Canvas": the root of the scene's interface, 1920 x 1080 reference pixels.
    engine::Transform* canvas = nullptr;
    /// The root of the scene's 3D world (the one with the car's spawn point).
    engine::Transform* world = nullptr;
    /// Every text of the scene that exists once per language.
    ui::TextSets texts;

    // ---- Laid by the world section (the pass, the town), read by the sections after it ----
    /// The scene's traffic, driving the world's lanes; the first section that needs it makes it.
    kit::traffic::TrafficSystem* traffic = nullptr;
    /// Where a run's finish line stands (at the end of the road), and its heading in degrees.
    engine::Vector3 finishPosition;
    float finishYaw = 0.0f;
    /// Grip of the road surface relative to dry asphalt (snow is lower).
    float roadGrip = 1.0f;

    // ---- Laid by the mode's section (the run, the free ride), read by the pause menu ----
    /// The mode's own driving interface (a run's clock, the free ride's buttons): the pause
    /// menu's hide mode clears it with the rest, for a clean picture.
    std::vector<engine::GameObject*> hud;
    /// A ranked run's outcome, which hides the whole driving interface when the run ends, so
    /// that nothing lies over its result panels; null in the free ride.
    game::PerevallWinOrLose* run = nullptr;
};

/// The parts of a driving scene whose world root, named `root`, is already built: that root as
/// the world, and a new "Canvas" root for the interface.
inline DrivingParts StartDrivingParts(engine::Engine& engine, std::string_view root) {
    DrivingParts parts(engine);
    engine::GameObject* world = engine.FindByPath(root);
    parts.world = world != nullptr ? &world->transform() : nullptr;
    parts.canvas =
        &ui::Panel(engine, nullptr, "Canvas", {{0.0f, 0.0f}, {1920.0f, 1080.0f}})->transform();
    return parts;
}

/// The mountain pass of the ranked runs (scene 3, or scene 4 under snow when `winter`): the
/// road from the car's spawn point to the finish, its lanes both ways and the traffic on them.
/// Its shapes come from `cache`, worked out on the first build and reused by later ones.
void BuildPass(DrivingParts& parts, bool winter, PassCache& cache);
/// The free-ride town (scene 1): the street grid with its lanes and traffic, parking lots.
void BuildTown(DrivingParts& parts);
/// A ranked pass run (scene 3, or scene 4 when `winter`): the finish line with the run's
/// outcome, the clock, the result panels, the crash indicator and the traffic.
void BuildRankedRun(DrivingParts& parts, bool winter);
/// The free ride and parking levels (scene 1): the level roots, the free-ride traffic and its
/// slider, the way back to the lobby.
void BuildFreeRide(DrivingParts& parts);
/// The light, the chase camera, the photo shutter and the equipment that makes the loaded car
/// drivable: call after
/// the world section, whose road the camera looks past.
void BuildDrivingRig(DrivingParts& parts);
/// The switchable cameras (the chase camera's companions and the cockpit camera), their
/// buttons, the drag that looks around, and photo mode with the cockpit camera's placement:
/// call after the rig, whose chase camera and free-look rig it joins, and before the pause menu,
/// whose hide mode takes its buttons along.
void BuildCameras(DrivingParts& parts);
/// The pause overlay and the driving options: call after the rig, whose camera hears the scene.
void BuildPauseMenu(DrivingParts& parts);
/// The vehicle controls: the menu with the drone and the doors, the game's drone and its
/// panel, the door panel. Call after the pause menu, whose interface entries drone mode fades.
void BuildVehicleUi(DrivingParts& parts);
/// The drone module of the free ride: its drone, its controls and the manager that shows them,
/// opened from the free ride's "Quadcopter" button.
void BuildDroneKit(DrivingParts& parts, engine::GameObject& holder);

} // namespace content::driving
