/*
 * Runs once at scene start: sets the frame-rate target, then brings the ambient source into line
 * with the saved switch.
 */
#include "game/lobby/SettingsLoaderMY.h"

#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {
constexpr int kTargetFrameRate = 60;
}

void SettingsLoaderMY::Start() {
    engine().quality().SetTargetFrameRate(kTargetFrameRate);
    if (AmbiantSound->enabled()) {
        // An absent key reads as 0, which is not 3, so unsaved settings mean silence.
        if (state::IsThree(state::Read(engine().prefs(), state::AmbientSound))) {
            AmbiantSound->Play();
        } else {
            AmbiantSound->Stop();
        }
    }
}

} // namespace game
