/*
 * Turns driving on and off by moving the overlay, the audio listener and the time scale together,
 * and puts the saved driving options into effect. The start routine replays the saved values
 * through the same methods the buttons call, then waits before it lets Pause freeze anything. Each
 * option setter stores its id first, then updates the marks and, where there is one, the running
 * car or its on-screen controls. Absent scene objects pass through Show unnoticed, while lists
 * that are too short are reported by ShowFirstButtons and Highlight.
 */
#include "game/hud/PauseMen.h"

#include "engine/audio/AudioListener.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <cstddef>
#include <string>

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* live = object.Get()) {
        live->SetActive(visible);
    }
}

// The on-screen controls of the car being driven; before a car drives, the scene's own set.
kit::vehicle::OnScreenControls* ActiveControls(engine::Engine& engine) {
    // A driving car that carries no controls component also falls through to the scene search, so
    // callers must still expect null when neither place has one.
    if (kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine)) {
        if (auto* controls = car->gameObject().GetComponent<kit::vehicle::OnScreenControls>()) {
            return controls;
        }
    }
    return engine.FindObjectOfType<kit::vehicle::OnScreenControls>();
}

} // namespace

void PauseMen::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine PauseMen::StartRoutine() {
    engine::PrefStore& prefs = engine().prefs();
    // The gauge call is a toggle: a saved 1 hides the gauge only if the scene starts with it
    // active. Any other saved value leaves the gauge as the scene has it.
    if (state::Read(prefs, state::Speedometer) == 1) {
        ScritPokazatPribori(0);
    }
    if (state::Read(prefs, state::Tahometer) == 1) {
        ScritPokazatPribori(1);
    }
    // The scene before may have been left paused.
    engine().time().SetTimeScale(1.0f);
    const int gas = state::Read(prefs, state::GasType);
    if (gas == 0) {
        Show(zelForGas0, true);
        Show(zelForGas1, false);
    } else if (gas == 1) {
        Show(zelForGas0, false);
        Show(zelForGas1, true);
    }
    // The ids come straight from storage, so the setters' own writes change nothing there; an id
    // out of range gets no further than that write.
    SetControllType(state::Read(prefs, state::ControllType));
    SetPhysicsType(state::Read(prefs, state::FType));
    SetGasType(state::Read(prefs, state::GasType));

    // Until the level has settled, pausing only opens the overlay: the car and sound run on.
    co_await engine::WaitForSeconds(fadeTime);
    // The wait counts scaled time and so relies on the time scale being set to 1 above: at 0 it
    // would not end, and pausing would never freeze the scene.
    started_ = true;
}

void PauseMen::Pause() {
    ShowFirstButtons(false);
    Show(PauseMenu, true);
    // Checked only at the moment of the call: an overlay opened during the wait leaves time
    // running even after the wait ends, until Pause is called again.
    if (started_) {
        SetListening(false);
        engine().time().SetTimeScale(0.0f);
    }
}

void PauseMen::Resume() {
    Show(loading, true);
    SetListening(true);
    Show(PauseMenu, false);
    engine().time().SetTimeScale(1.0f);
}

void PauseMen::krestPause() {
    SetListening(true);
    Show(PauseMenu, false);
    engine().time().SetTimeScale(1.0f);
    PokazatInterface1();
}

void PauseMen::Retry() {
    Show(loading, true);
    SetListening(true);
    Show(PauseMenu, false);
    engine().time().SetTimeScale(1.0f);
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void PauseMen::Exit() {
    Show(loading, true);
    engine().time().SetTimeScale(1.0f);
    // The listener stays off: it belongs to the scene being left.
    engine().scenes().LoadScene(garageName);
}

void PauseMen::SetControllType(int id) {
    // Stored before the range check: id 5 is saved, yet the marks and controls keep their last
    // scheme.
    state::Write(engine().prefs(), state::ControllType, id);
    if (id < 0 || id > 2) {
        return;
    }
    // The result is ignored, so a list without this mark logs an error and the controls still
    // switch.
    Highlight(zelsForControll, id, "control scheme");
    // A scheme picked while paused is the one the player expects when driving on.
    if (kit::vehicle::OnScreenControls* controls = ActiveControls(engine())) {
        controls->controlType = id;
        controls->ApplyControlType(id);
    }
}

void PauseMen::SetGasType(int id) {
    state::Write(engine().prefs(), state::GasType, id);
    if (id != 0 && id != 1) {
        return;
    }
    // Local copies keep the fallback out of the fields, so each call asks the controls active at
    // that time instead of holding on to those of an earlier car. A field that is set wins over
    // the controls' own object.
    engine::Ref<engine::GameObject> plain = GasDefault;
    engine::Ref<engine::GameObject> analog = GasAnalog;
    if (kit::vehicle::OnScreenControls* controls = ActiveControls(engine())) {
        if (!plain) {
            plain = controls->gasDefault;
        }
        if (!analog) {
            analog = controls->gasAnalog;
        }
    }
    const bool useDefault = id == 0;
    Show(plain, useDefault);
    Show(analog, !useDefault);
    Show(zelForGas0, useDefault);
    Show(zelForGas1, !useDefault);
}

void PauseMen::SetPhysicsType(int id) {
    state::Write(engine().prefs(), state::FType, id);
    if (id != 0 && id != 1) {
        return;
    }
    Highlight(zelsForPhysics, id, "physics preset");
    if (kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine())) {
        car->SetPresetId(id);
    }
}

void PauseMen::ScritPokazatPribori(int id) {
    engine::GameObject* gauge = nullptr;
    if (id == 0) {
        gauge = speedometer.Get();
    } else if (id == 1) {
        gauge = tahometer.Get();
    } else {
        return;
    }
    if (gauge == nullptr) {
        log().Error(std::string("PauseMen: no ") + (id == 0 ? "speedometer" : "tachometer") +
                    " to toggle");
        return;
    }
    // The object's own state decides, not the stored value: an active speedometer is hidden and 1
    // stored, a hidden one is shown and 0 stored.
    const bool hide = gauge->activeSelf();
    gauge->SetActive(!hide);
    state::Write(engine().prefs(), id == 0 ? state::Speedometer : state::Tahometer, hide ? 1 : 0);
}

void PauseMen::ScritInterface() {
    // voidButton is switched inside the loop, so an empty list leaves it as it was.
    for (const auto& entry : buttons) {
        Show(entry, false);
        Show(voidButton, true);
    }
}

void PauseMen::PokazatInterface() {
    for (const auto& entry : buttons) {
        Show(entry, true);
        Show(voidButton, false);
    }
}

void PauseMen::PokazatInterface1() {
    ShowFirstButtons(true);
}

void PauseMen::SetTrue(engine::GameObject* target) {
    if (target != nullptr) {
        target->SetActive(true);
    }
}

void PauseMen::SetFalse(engine::GameObject* target) {
    if (target != nullptr) {
        target->SetActive(false);
    }
}

void PauseMen::SetListening(bool listening) {
    if (auto* listener = engine().FindObjectOfType<engine::AudioListener>(true)) {
        listener->SetEnabled(listening);
    }
}

void PauseMen::ShowFirstButtons(bool visible) {
    if (buttons.size() < 2) {
        log().Error("PauseMen: the interface list needs two entries, it has " +
                    std::to_string(buttons.size()));
        return;
    }
    Show(buttons[0], visible);
    Show(buttons[1], visible);
}

bool PauseMen::Highlight(const ObjectList& marks, int shown, const char* what) {
    // Tested before any mark is touched: with two marks, entry 2 fails and both keep their state.
    if (shown < 0 || static_cast<std::size_t>(shown) >= marks.size()) {
        log().Error(std::string("PauseMen: no highlight for ") + what + " " +
                    std::to_string(shown));
        return false;
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        Show(marks[i], i == static_cast<std::size_t>(shown));
    }
    return true;
}

} // namespace game
