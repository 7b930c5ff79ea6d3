#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace kit::vehicle {
class VehicleController;
}

namespace game {

/// The switchable cameras of a driving scene: the cameras named in `camerasName`, in that
/// order, then the cockpit camera (the object tagged "FPS_camera") when there is one. One
/// button steps through them; while the cockpit camera is current the cockpit settings button
/// stands in for the photo button and the door button is away.
class CameraManager final : public engine::Component {
public:
    /// The cameras, built by the start routine (the entries are filled at the end of the first
    /// frame; a name that names no active object with a camera leaves its entry empty).
    std::vector<engine::Ref<engine::Camera>> Cams;
    /// Names of the objects that carry the scene's cameras, in switching order.
    std::vector<std::string> camerasName;
    /// Switching allowed: set once the camera list exists.
    bool canChangeCamera = false;
    engine::Ref<engine::GameObject> FpsCamera;
    engine::Ref<engine::GameObject> SettingsFpsCamera;
    engine::Ref<engine::GameObject> OpenDoorButton;
    engine::Ref<kit::vehicle::VehicleController> carController;
    /// Index of the current camera in `Cams`.
    int CameraID = 0;
    engine::Ref<engine::GameObject> ButtonForPhotoMode;

    void Start() override;

    /// Steps to the next camera, round to the first after the last.
    void NextCam();
    /// Enables camera `index` after disabling them all; changes neither the objects' visibility
    /// nor `CameraID`. An index outside the list is refused with an error line.
    void ActivateCam(int index);

    /// The current camera; null before the list is filled.
    engine::Camera* current() const;
    /// Whether the current camera is the cockpit camera.
    bool cockpitCurrent() const;

private:
    engine::Routine CollectCameras();
    bool CarHasDoors() const;

    bool listFilled_ = false; // the end of the first frame has filled `Cams`
};

} // namespace game
