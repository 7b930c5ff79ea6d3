#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Slider;
} // namespace engine

namespace game {

class CameraManager;

/// Photo mode and the cockpit camera's placement in a driving scene.
///
/// Photo mode: the photo button clears the interface (every `MainCanvas` group transparent) and
/// hides the scene's main cameras; `FreeCamera`, which circles the car, shows the scene
/// meanwhile. Pressed again, the interface and the main camera come back.
///
/// Placement: four sliders move the cockpit camera's pivot (the object tagged
/// "FPS_cameraPIVOT") sideways, up and forward, in the car's units, and set the cockpit
/// camera's field of view. They are saved per car when the settings panel closes and applied
/// whenever a driving scene starts.
class PhotoModeManager final : public engine::Component {
public:
    /// 1 while photo mode is open.
    int flag = 0;
    engine::Ref<engine::Slider> Height;
    engine::Ref<engine::Slider> shirina;
    engine::Ref<engine::Slider> vilet;
    engine::Ref<engine::Slider> Fov;
    /// Found by tag when the component starts (either may be absent).
    engine::Ref<engine::GameObject> PivotForFps;
    engine::Ref<engine::GameObject> ButtonForCameras;
    engine::Ref<engine::GameObject> ButtonForCamerasSetting;
    engine::Ref<engine::GameObject> ButtonPanelPlashki;
    std::vector<engine::Ref<engine::CanvasGroup>> MainCanvas;
    engine::Ref<engine::GameObject> MainCamer;
    std::vector<engine::Ref<engine::GameObject>> MainCameras;
    engine::Ref<engine::GameObject> Fps_camera;
    engine::Ref<CameraManager> MyCameraManager;
    /// Shown while photo mode is open: the camera that renders then, and the panel with the
    /// way out (and the shutter).
    engine::Ref<engine::GameObject> FreeCamera;
    engine::Ref<engine::GameObject> PhotoPanel;
    /// The cockpit settings panel with the four sliders, shown while they are used.
    engine::Ref<engine::GameObject> SettingsPanel;

    /// Saved values beyond this size, either way, are no placement anyone chose.
    static constexpr float kLargestPlacement = 1000.0f;
    static constexpr float kDefaultFov = 60.0f;

    void Start() override;

    void OpenPhotoMode();
    void ClosePhotoMode();
    void OpenFpsSettings();
    void CloseFpsSettings();
    void ChangeValueVISOTA();
    void ChangeValueSHIRINA();
    void ChangeValueVILET();
    void ChangeFovFps();
    /// A run's result panels open on the driving interface, which photo mode and the cockpit
    /// settings clear: both close first (the settings without saving, as when left open).
    void GiveWayToResults();

private:
    void LoadPlacement(int32_t car);
    void SetCanvasAlpha(float alpha);
};

} // namespace game
