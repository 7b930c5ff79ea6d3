/*
 * Restores the two saved control choices at start and handles later picks, writing each one to the
 * store before touching its markers.
 */
#include "game/lobby/LobbySettings.h"

#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {
constexpr int kControlSchemes = 3;
}

void LobbySettings::Start() {
    engine::PrefStore& prefs = engine().prefs();
    ShowGasType(state::Read(prefs, state::GasType));
    SetControllType(state::Read(prefs, state::ControllType));
    SetGasType(state::Read(prefs, state::GasType));
}

void LobbySettings::SetControllType(int id) {
    state::Write(engine().prefs(), state::ControllType, id);
    // The store has already been written here, so an id such as 3 is kept for the next start.
    if (id < 0 || id >= kControlSchemes) {
        return;
    }
    // The chosen marker goes first: if the list is too short for it, EntryAt throws before any
    // other marker is hidden.
    EntryAt(zelsForControll, id, "zelsForControll").SetActive(true);
    for (int other = 0; other < kControlSchemes; ++other) {
        if (other != id) {
            EntryAt(zelsForControll, other, "zelsForControll").SetActive(false);
        }
    }
}

void LobbySettings::SetGasType(int id) {
    state::Write(engine().prefs(), state::GasType, id);
    ShowGasType(id);
}

void LobbySettings::ShowGasType(int id) {
    if (id == 0) {
        zelForGas0->SetActive(true);
        zelForGas1->SetActive(false);
    }
    if (id == 1) {
        zelForGas0->SetActive(false);
        zelForGas1->SetActive(true);
    }
}

} // namespace game
