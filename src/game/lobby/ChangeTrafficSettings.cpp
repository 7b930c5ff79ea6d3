#include "game/lobby/ChangeTrafficSettings.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/state/SavedKeys.h"
#include "kit/traffic/TrafficSystem.h"

namespace game {

void ChangeTrafficSettings::Awake() {
    // Through the slider, so that its limits bound a stored amount from outside the game
    // (100000, -3) before the traffic sees it. The slider's value change shows it in the label.
    SliderForTraffic->SetValue(
        static_cast<float>(state::Read(engine().prefs(), state::TrafficCount)));
    TrafficComp->SetVehicleCount(engine::Mathf::TruncToInt(SliderForTraffic->value()));
}

void ChangeTrafficSettings::ChangeTrafficCount() {
    trafficCount->SetText(engine::FormatInt(engine::Mathf::TruncToInt(SliderForTraffic->value())));
}

void ChangeTrafficSettings::ApplyTrafficSettings() {
    state::Write(engine().prefs(), state::TrafficCount,
                 engine::Mathf::TruncToInt(SliderForTraffic->value()));
    engine::SceneManager& scenes = engine().scenes();
    scenes.LoadScene(scenes.activeSceneIndex());
}

} // namespace game
