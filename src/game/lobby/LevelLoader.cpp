/*
 * Awake hides the whole list before it checks the stored index, so an error leaves no level
 * showing. Start then deals with the free ride's pointer, which depends on progress as well as on
 * the level.
 */
#include "game/lobby/LevelLoader.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace game {

void LevelLoader::Awake() {
    SetAllActive(Levels, false);
    const std::int32_t level = state::Read(engine().prefs(), state::LevelID);
    // Tested before the cast below, where -1 would become a huge size_t and select the last level.
    if (level < 0) {
        throw std::out_of_range("LevelLoader: no level " + std::to_string(level) +
                                " (LevelID); every level stays hidden");
    }
    // With an empty list, the fallback `size() - 1` would wrap around to the largest size_t.
    if (Levels.empty()) {
        throw std::out_of_range("LevelLoader: the scene has no levels to show level " +
                                std::to_string(level));
    }
    // A level id past the end (saved by a build with more levels) falls back on the last one.
    const std::size_t shown = static_cast<std::size_t>(level) < Levels.size()
                                  ? static_cast<std::size_t>(level)
                                  : Levels.size() - 1;
    EntryAt(Levels, static_cast<int>(shown), "LevelLoader Levels").SetActive(true);
}

void LevelLoader::Start() {
    engine::PrefStore& prefs = engine().prefs();
    // The tag is looked up only in level 0 with at least one level passed, so other levels need no
    // tagged object.
    if (state::Read(prefs, state::SuccessLevels) <= 0 || state::Read(prefs, state::LevelID) != 0) {
        return;
    }
    engine::GameObject* target = engine().FindWithTag(kTargetTag);
    if (target == nullptr) {
        throw std::runtime_error("LevelLoader: no object tagged \"Target\" to hide");
    }
    target->SetActive(false);
}

} // namespace game
