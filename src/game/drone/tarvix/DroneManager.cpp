/*
 * Keeps one current manager per engine in the engine's services and switches the drone and its
 * controls through it. Awake registers the manager there, so the static Enable and Disable have
 * something to act on only after it has run.
 */
#include "game/drone/tarvix/DroneManager.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"

namespace Tarvix::Drone {

namespace {

// The slot kept in the services; its Ref does the tracking of whether the manager still exists.
struct Instance {
    engine::Ref<DroneManager> manager;
};

// Finds the manager for the static calls; `what` finishes the error line, as in "no drone manager
// to hide the drone".
DroneManager* Live(engine::Engine& engine, const char* what) {
    DroneManager* manager = engine.services().Get<Instance>().manager.Get();
    if (manager == nullptr) {
        engine.log().Error(std::string("DroneManager: no drone manager to ") + what);
    }
    return manager;
}

} // namespace

DroneManager* DroneManager::instance(engine::Engine& engine) {
    return engine.services().Get<Instance>().manager.Get();
}

void DroneManager::Awake() {
    engine().services().Get<Instance>().manager = this;
}

void DroneManager::Enable(engine::Engine& engine, const engine::Vector3& startPosition) {
    DroneManager* manager = Live(engine, "show the drone");
    if (manager == nullptr) {
        return;
    }
    // Drone and canvas are tested separately, so a manager with only one of them set still shows
    // that one.
    if (engine::GameObject* drone = manager->_drone.Get()) {
        drone->SetActive(true);
        drone->transform().SetPosition(startPosition);
    }
    if (engine::GameObject* canvas = manager->_canvas.Get()) {
        canvas->SetActive(true);
    }
}

void DroneManager::Disable(engine::Engine& engine) {
    DroneManager* manager = Live(engine, "hide the drone");
    if (manager == nullptr) {
        return;
    }
    if (engine::GameObject* drone = manager->_drone.Get()) {
        drone->SetActive(false);
    }
    if (engine::GameObject* canvas = manager->_canvas.Get()) {
        canvas->SetActive(false);
    }
}

void DroneManager::SetFoV(float fov) {
    _camera->SetFieldOfView(fov);
}

} // namespace Tarvix::Drone
