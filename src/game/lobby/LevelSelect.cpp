#include "game/lobby/LevelSelect.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "game/lobby/ResumablePause.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace game {

void LevelSelect::Start() {
    temp = state::Read(engine().prefs(), state::SuccessLevels);
    // Counting in size_t keeps the loop bound by the list, whatever "SuccessLevels" holds: a
    // negative count opens nothing, one past the last level opens them all.
    for (std::size_t i = 0; i < Locks.size(); ++i) {
        const auto level = static_cast<std::int32_t>(i);
        if (level > temp) {
            break;
        }
        EntryAt(Locks, level, "LevelSelect Locks").SetActive(false);
        if (level != temp) {
            EntryAt(star3Level, level, "LevelSelect star3Level").SetActive(true);
        }
    }
}

void LevelSelect::SelectLevel(std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= Locks.size()) {
        throw std::out_of_range("LevelSelect: no level " + std::to_string(id) +
                                " (the chooser has " + std::to_string(Locks.size()) + ")");
    }
    if (id > temp) {
        flagForCoslil = 1;
        return;
    }
    tempID = id;
    flagForCoslil = 0;
}

void LevelSelect::SelectLevelNow() {
    if (flagForCoslil == 1) {
        return;
    }
    engine::PrefStore& prefs = engine().prefs();
    if (!state::IsThree(state::Read(prefs, state::CarOwned(state::Read(prefs, state::CarID))))) {
        return;
    }
    if (engine::GameObject* overlay = loading.Get()) {
        overlay->SetActive(true);
    }
    if (!inGarage) {
        // The pause menu around the chooser; a scene that keeps its pause menu beside the
        // overlay rather than above it has just the one, so any will do there.
        auto* pause = gameObject().GetComponentInParent<ResumablePause>(true);
        if (pause == nullptr) {
            pause = engine().FindObjectOfType<ResumablePause>(true);
        }
        if (pause == nullptr) {
            throw std::runtime_error("LevelSelect: no pause menu in the scene to resume");
        }
        pause->Resume();
    }
    state::Write(prefs, state::LevelID, tempID);
    engine::SceneManager& scenes = engine().scenes();
    if (inGarage) {
        scenes.LoadScene(kLevelScene);
    } else {
        scenes.LoadScene(scenes.activeSceneName());
    }
}

} // namespace game
