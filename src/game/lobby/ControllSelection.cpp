#include "game/lobby/ControllSelection.h"

#include "engine/audio/AudioSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"

namespace game {

void ControllSelection::Start() {
    ApplyStored();
}

void ControllSelection::ApplyStored() {
    engine::PrefStore& prefs = engine().prefs();
    // The slider's change binding, not this step, applies and stores the volume: it fires only
    // when the stored value differs from the one the scene gave the slider.
    AudioSlider->SetValue(state::Read(prefs, state::AudioSlider));

    if (!state::Exists(prefs, state::Language)) {
        state::Write(prefs, state::Language, 0);
    }
    const int language = state::Read(prefs, state::Language);
    if (language == 0) {
        // The scene's texts stay as they are; the scene's own language component picks the set.
        languagel0->SetActive(true);
    }
    if (language == 1) {
        languagel1->SetActive(true);
        SetAllActive(RUS, false);
        SetAllActive(EN, false);
        SetAllActive(EN, true);
    }
}

void ControllSelection::SelectLanguage(int id) {
    languagel0->SetActive(false);
    languagel1->SetActive(false);
    state::Write(engine().prefs(), state::Language, id);

    ApplyStored();

    ShowLanguage(RUS, EN, id);
}

void ControllSelection::AudioChange(float MyValue) {
    engine().audio().SetMasterVolume(MyValue);
    state::Write(engine().prefs(), state::AudioSlider, MyValue);
}

void ControllSelection::SetFalse(engine::Ref<engine::GameObject> target) {
    target->SetActive(false);
}

} // namespace game
