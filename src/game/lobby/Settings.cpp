#include "game/lobby/Settings.h"

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/lobby/QualitySettingsManager.h"
#include "game/lobby/SettingsLoaderMY.h"
#include "game/state/SavedKeys.h"

#include <stdexcept>

namespace game {

void Settings::Start() {
    engine::Engine& e = engine();
    QualitySettingsManager::ChangeQuality(e, state::Read(e.prefs(), state::QualityMY));
    QualitySettingsManager::ChangeAntiAliasing(e, state::Read(e.prefs(), state::MsaaMY));
    // Both keys exist now; the highlight steps read them back and apply them once more.
    UpdateGraphicsTextures(state::Read(e.prefs(), state::QualityMY));
    UpdateGraphicsAntialiasing(state::Read(e.prefs(), state::MsaaMY));
}

void Settings::UpdateGraphicsTextures(int id) {
    if (!block1ze2.empty()) {
        SetAllActive(block1ze2, false);
        EntryAt(block1ze2, id, "Quality highlights (block1ze2)").SetActive(true);
    }
    engine::Engine& e = engine();
    QualitySettingsManager::ChangeQuality(e, id);
    // A quality level may come with render settings of its own, so the player's antialiasing
    // choice is applied again on top of it.
    QualitySettingsManager::ChangeAntiAliasing(e, state::Read(e.prefs(), state::MsaaMY));
}

void Settings::UpdateGraphicsAntialiasing(int id) {
    if (!block1ze3.empty()) {
        SetAllActive(block1ze3, false);
        EntryAt(block1ze3, id, "Antialiasing highlights (block1ze3)").SetActive(true);
    }
    QualitySettingsManager::ChangeAntiAliasing(engine(), id);
}

void Settings::AmbientSoundChanged() {
    StartCoroutine(ApplyAmbientSound());
}

engine::Routine Settings::ApplyAmbientSound() {
    // The toggle is read once the frame's input and steps are done, so it is read in its final
    // state for the frame.
    co_await engine::EndOfFrame();

    engine::PrefStore& prefs = engine().prefs();
    const bool on = AmbientSound->isOn();
    state::Write(prefs, state::AmbientSound, on ? state::kYesThree : 0);
    auto* loader = engine().FindObjectOfType<SettingsLoaderMY>();
    if (loader == nullptr) {
        throw std::runtime_error(
            "Settings: the scene has no SettingsLoaderMY for the ambient sound");
    }
    if (on) {
        loader->AmbiantSound->Play();
    } else {
        loader->AmbiantSound->Stop();
    }
}

} // namespace game
