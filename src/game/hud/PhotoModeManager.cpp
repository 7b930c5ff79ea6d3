/*
 * Runs two modes that clear the interface by making its canvas groups transparent: photo mode,
 * tracked by flag, and the cockpit settings, tracked by their panel's active state. The four
 * sliders are the working copy of the cockpit placement. Start fills them from the current car's
 * saved values and copies them to the pivot and camera, the change handlers pass on later moves,
 * and closing the panel saves them. LoadPlacement therefore has to run before Start reads the
 * sliders.
 */
#include "game/hud/PhotoModeManager.h"

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/cameras/CameraManager.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"

#include <array>
#include <cmath>
#include <string>

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

// A missing slider counts as 0, and that 0 goes to the camera, the pivot or the saved value like a
// real reading.
float ValueOf(const engine::Ref<engine::Slider>& slider) {
    const engine::Slider* live = slider.Get();
    return live != nullptr ? live->value() : 0.0f;
}

} // namespace

void PhotoModeManager::Start() {
    flag = 0;
    engine::Engine& e = engine();
    PivotForFps = e.FindWithTag(kit::tag::kFpsCameraPivot);
    Fps_camera = e.FindWithTag(kit::tag::kFpsCamera);
    // A cockpit camera joins the cameras already listed; without one, the list is replaced by the
    // garage cameras. OpenPhotoMode hides whatever the list holds, along with MainCamer.
    if (Fps_camera) {
        MainCameras.push_back(Fps_camera);
    } else {
        MainCameras.clear();
        for (engine::GameObject* garage : e.FindGameObjectsWithTag(kit::tag::kGarageCamera)) {
            MainCameras.emplace_back(garage);
        }
    }
    LoadPlacement(state::Read(e.prefs(), state::CarID));
    if (engine::GameObject* cockpit = Fps_camera.Get()) {
        if (auto* camera = cockpit->GetComponent<engine::Camera>()) {
            camera->SetFieldOfView(ValueOf(Fov));
        }
    }
    if (engine::GameObject* pivot = PivotForFps.Get()) {
        pivot->transform().SetLocalPosition({ValueOf(shirina), ValueOf(Height), ValueOf(vilet)});
    }
}

// A saved value that is no number, or one no slider could have written, is refused: the whole
// placement falls back to the car's default, so that the camera never goes to infinity or
// stands half in and half out of a tuned seat.
void PhotoModeManager::LoadPlacement(int32_t car) {
    const engine::PrefStore& prefs = engine().prefs();
    struct Setting {
        state::BuiltFloatKey key;
        engine::Ref<engine::Slider>* slider;
        float value;
    };
    std::array<Setting, 4> settings{{{state::CameraHeight(car), &Height, 0.0f},
                                     {state::CameraSideways(car), &shirina, 0.0f},
                                     {state::CameraLengthwise(car), &vilet, 0.0f},
                                     {state::CameraFov(car), &Fov, 0.0f}}};
    std::string refused;
    for (Setting& setting : settings) {
        setting.value = state::Read(prefs, setting.key);
        // The finiteness test is needed for NaN, for which the size comparison is false. The limit
        // itself passes: 1000 and -1000 are kept, 1000.5 is refused.
        if (!std::isfinite(setting.value) || std::fabs(setting.value) > kLargestPlacement) {
            refused += (refused.empty() ? "" : ", ") + setting.key.name;
        }
    }
    if (!refused.empty()) {
        log().Error("PhotoModeManager: " + refused +
                    " holds no usable placement; the car's default cockpit camera is used");
        // One refused value resets all four: a height of 0.4 beside a field of view of 5000 is
        // dropped too. Only the sliders receive the defaults; the stored values stay, and are
        // refused again at the next start unless CloseFpsSettings has saved over them.
        for (Setting& setting : settings) {
            setting.value = setting.key.absent;
        }
    }
    for (const Setting& setting : settings) {
        if (engine::Slider* slider = setting.slider->Get()) {
            slider->SetValue(setting.value);
        }
    }
}

void PhotoModeManager::SetCanvasAlpha(float alpha) {
    for (const auto& group : MainCanvas) {
        if (engine::CanvasGroup* live = group.Get()) {
            live->SetAlpha(alpha);
        }
    }
}

void PhotoModeManager::OpenPhotoMode() {
    if (flag == 1) {
        ClosePhotoMode();
        return;
    }
    SetShown(ButtonForCameras, false);
    SetShown(ButtonForCamerasSetting, false);
    SetCanvasAlpha(0.0f);
    SetShown(MainCamer, false);
    for (const auto& camera : MainCameras) {
        SetShown(camera, false);
    }
    flag = 1;
    SetShown(Fps_camera, false);
    SetShown(FreeCamera, true);
    SetShown(PhotoPanel, true);
}

void PhotoModeManager::ClosePhotoMode() {
    // Photo mode ends on the main camera whichever view it was opened from: CameraID returns to 0,
    // the cockpit camera stays off, and the entries of MainCameras are not switched back on here.
    SetShown(MainCamer, true);
    if (CameraManager* cameras = MyCameraManager.Get()) {
        cameras->CameraID = 0;
    }
    SetCanvasAlpha(1.0f);
    SetShown(ButtonPanelPlashki, true);
    // ButtonForCamerasSetting stays hidden, because it belongs to the cockpit camera, which is not
    // showing after this.
    SetShown(ButtonForCameras, true);
    SetShown(Fps_camera, false);
    flag = 0;
    SetShown(FreeCamera, false);
    SetShown(PhotoPanel, false);
}

void PhotoModeManager::OpenFpsSettings() {
    SetCanvasAlpha(0.0f);
    SetShown(SettingsPanel, true);
}

void PhotoModeManager::CloseFpsSettings() {
    SetCanvasAlpha(1.0f);
    SetShown(SettingsPanel, false);
    engine::PrefStore& prefs = engine().prefs();
    // The id is read afresh to build the keys, so the placement is saved for the car selected when
    // the panel closes.
    const int32_t car = state::Read(prefs, state::CarID);
    state::Write(prefs, state::CameraHeight(car), ValueOf(Height));
    state::Write(prefs, state::CameraSideways(car), ValueOf(shirina));
    state::Write(prefs, state::CameraLengthwise(car), ValueOf(vilet));
    state::Write(prefs, state::CameraFov(car), ValueOf(Fov));
}

void PhotoModeManager::GiveWayToResults() {
    // ClosePhotoMode does not test flag itself; calling it outside photo mode would throw a player
    // in the cockpit view back to the main camera.
    if (flag == 1) {
        ClosePhotoMode();
    }
    if (const engine::GameObject* settings = SettingsPanel.Get();
        settings != nullptr && settings->activeSelf()) {
        SetCanvasAlpha(1.0f);
        SetShown(SettingsPanel, false);
    }
}

// The handlers move the pivot only where there is one: the sliders are reached through the
// cockpit settings button, which shows only with the cockpit camera.
void PhotoModeManager::ChangeValueVISOTA() {
    if (engine::GameObject* pivot = PivotForFps.Get()) {
        const engine::Vector3 at = pivot->transform().localPosition();
        // Height and length both come from their sliders here, and only the sideways position is
        // kept from the pivot. The other two handlers change a single axis.
        pivot->transform().SetLocalPosition({at.x, ValueOf(Height), ValueOf(vilet)});
    }
}

void PhotoModeManager::ChangeValueSHIRINA() {
    if (engine::GameObject* pivot = PivotForFps.Get()) {
        const engine::Vector3 at = pivot->transform().localPosition();
        // With the pivot at (0.1, 1.2, 0.3) and the slider at -0.35, the pivot moves to (-0.35,
        // 1.2, 0.3).
        pivot->transform().SetLocalPosition({ValueOf(shirina), at.y, at.z});
    }
}

void PhotoModeManager::ChangeValueVILET() {
    if (engine::GameObject* pivot = PivotForFps.Get()) {
        const engine::Vector3 at = pivot->transform().localPosition();
        pivot->transform().SetLocalPosition({at.x, at.y, ValueOf(vilet)});
    }
}

void PhotoModeManager::ChangeFovFps() {
    if (engine::GameObject* cockpit = Fps_camera.Get()) {
        if (auto* camera = cockpit->GetComponent<engine::Camera>()) {
            camera->SetFieldOfView(ValueOf(Fov));
        }
    }
}

} // namespace game
