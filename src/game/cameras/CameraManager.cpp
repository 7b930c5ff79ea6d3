#include "game/cameras/CameraManager.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "kit/TagsAndLayers.h"
#include "kit/vehicle/VehicleController.h"

#include <cstddef>

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

} // namespace

void CameraManager::Start() {
    StartCoroutine(CollectCameras());
}

engine::Routine CameraManager::CollectCameras() {
    carController = kit::vehicle::VehicleController::Active(engine());
    if (!CarHasDoors()) {
        SetShown(OpenDoorButton, false);
    }
    FpsCamera = engine().FindWithTag(kit::tag::kFpsCamera);
    const std::size_t count = camerasName.size() + (FpsCamera ? 1 : 0);
    Cams.assign(count, engine::Ref<engine::Camera>());
    canChangeCamera = true;

    co_await engine::EndOfFrame();

    // The scene's cameras are found among the active ones by their object's name.
    const std::vector<engine::Camera*> cameras = engine().FindObjectsOfType<engine::Camera>();
    for (std::size_t i = 0; i < camerasName.size() && i < Cams.size(); ++i) {
        if (FpsCamera && i + 1 == Cams.size()) {
            break;
        }
        for (engine::Camera* camera : cameras) {
            if (camera->gameObject().name() == camerasName[i]) {
                Cams[i] = camera;
                break;
            }
        }
        if (!Cams[i]) {
            log().Error("CameraManager: no active object \"" + camerasName[i] +
                        "\" with a camera; that place of the camera list stays empty");
        }
    }
    if (engine::GameObject* cockpit = FpsCamera.Get()) {
        Cams.back() = cockpit->GetComponent<engine::Camera>();
    }
    if (CameraID < 0 || static_cast<std::size_t>(CameraID) >= Cams.size()) {
        CameraID = 0;
    }
    listFilled_ = true;
    for (const auto& camera : Cams) {
        if (engine::Camera* live = camera.Get()) {
            live->SetEnabled(false);
        }
    }
    if (engine::Camera* first = current()) {
        first->SetEnabled(true);
    }
}

void CameraManager::NextCam() {
    if (!canChangeCamera || Cams.empty()) {
        return;
    }
    // A place whose camera was not found is passed over, so that the switch never shows
    // nothing at all.
    const std::size_t count = Cams.size();
    for (std::size_t tries = 0; tries < count; ++tries) {
        CameraID =
            CameraID < 0 || static_cast<std::size_t>(CameraID) + 1 >= count ? 0 : CameraID + 1;
        if (!listFilled_ || Cams[static_cast<std::size_t>(CameraID)]) {
            break;
        }
    }
    for (const auto& camera : Cams) {
        if (engine::Camera* live = camera.Get()) {
            live->gameObject().SetActive(false);
        }
    }
    // In the frame the list was made it is not filled yet: nothing shows, nothing fails, and
    // the end of the frame enables the current camera.
    if (engine::Camera* now = current()) {
        now->gameObject().SetActive(true);
        now->SetEnabled(true);
    }
    // The cockpit settings button goes with the cockpit camera, not with a place in the list:
    // a scene with more than two cameras of its own has its cockpit camera further on.
    const bool cockpit = cockpitCurrent();
    SetShown(SettingsFpsCamera, cockpit);
    SetShown(ButtonForPhotoMode, !cockpit);
    if (CarHasDoors()) {
        SetShown(OpenDoorButton, !cockpit);
    }
}

void CameraManager::ActivateCam(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Cams.size()) {
        log().Error("CameraManager: no camera " + std::to_string(index) + " among " +
                    std::to_string(Cams.size()));
        return;
    }
    for (const auto& camera : Cams) {
        if (engine::Camera* live = camera.Get()) {
            live->SetEnabled(false);
        }
    }
    if (engine::Camera* chosen = Cams[static_cast<std::size_t>(index)].Get()) {
        chosen->SetEnabled(true);
    }
}

engine::Camera* CameraManager::current() const {
    if (CameraID < 0 || static_cast<std::size_t>(CameraID) >= Cams.size()) {
        return nullptr;
    }
    return Cams[static_cast<std::size_t>(CameraID)].Get();
}

bool CameraManager::cockpitCurrent() const {
    const engine::Camera* now = current();
    return now != nullptr && FpsCamera && &now->gameObject() == FpsCamera.Get();
}

bool CameraManager::CarHasDoors() const {
    const kit::vehicle::VehicleController* car = carController.Get();
    return car != nullptr && car->hasDoors;
}

} // namespace game
