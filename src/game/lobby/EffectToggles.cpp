/*
 * One table ties each switch to its stored key and its effect flag, and both methods walk it.
 * Start goes from the store to the flags and switches, EffectChanged from the switches to the
 * store and flags. Each edits a copy of the current effects and hands it back once, after the
 * loop.
 */
#include "game/lobby/EffectToggles.h"

#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"

#include <array>

namespace game {

namespace {

// Pointers to members let one constant table serve every instance of the component.
struct Row {
    engine::Ref<engine::Toggle> EffectToggles::*toggle;
    const state::IntKey& key;
    bool engine::QualitySettings::Effects::*flag;
};

const std::array<Row, 5> kRows{{
    {&EffectToggles::Bloom, state::Bloom, &engine::QualitySettings::Effects::bloom},
    {&EffectToggles::colorGrading, state::ColorGrading,
     &engine::QualitySettings::Effects::colorGrading},
    {&EffectToggles::Shaft, state::Shaft, &engine::QualitySettings::Effects::lightShafts},
    {&EffectToggles::ShowFPS, state::ShowFPS, &engine::QualitySettings::Effects::frameCounter},
    {&EffectToggles::vSync, state::VSync, &engine::QualitySettings::Effects::verticalSync},
}};

} // namespace

void EffectToggles::Start() {
    engine::Engine& e = engine();
    engine::QualitySettings::Effects effects = e.quality().effects();
    for (const Row& row : kRows) {
        const bool on = state::IsThree(state::Read(e.prefs(), row.key));
        effects.*row.flag = on;
        if (engine::Toggle* toggle = (this->*row.toggle).Get()) {
            // A raised change would run EffectChanged in the middle of this loop and overwrite the
            // stored values of switches not reached yet.
            toggle->SetIsOnWithoutNotify(on);
        }
    }
    e.quality().SetEffects(effects);
}

void EffectToggles::EffectChanged() {
    engine::Engine& e = engine();
    engine::QualitySettings::Effects effects = e.quality().effects();
    for (const Row& row : kRows) {
        engine::Toggle* toggle = (this->*row.toggle).Get();
        if (toggle == nullptr) {
            continue;
        }
        effects.*row.flag = toggle->isOn();
        state::Write(e.prefs(), row.key, toggle->isOn() ? state::kYesThree : 0);
    }
    e.quality().SetEffects(effects);
    e.prefs().Save();
}

} // namespace game
