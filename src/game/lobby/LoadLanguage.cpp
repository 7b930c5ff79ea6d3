/*
 * Start sends the saved language through the same store-then-show path as a new choice, so it also
 * writes the key.
 */
#include "game/lobby/LoadLanguage.h"

#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"

namespace game {

void LoadLanguage::Start() {
    SelectLanguage(state::Read(engine().prefs(), state::Language));
}

void LoadLanguage::SelectLanguage(int id) {
    state::Write(engine().prefs(), state::Language, id);
    ShowLanguage(RUS, EN, id);
}

} // namespace game
