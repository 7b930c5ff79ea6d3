/*
 * The buttons steer the game through stored progress and scene loads: each decides what to write
 * first, then loads a scene that reads it back. The manager, looked up once after the first frame,
 * serves only the hint.
 */
#include "game/levels/Success.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "game/levels/LevelRules.h"
#include "game/state/SavedKeys.h"

#include <stdexcept>

namespace game {

void Success::Start() {
    StartCoroutine(FindManager());
}

engine::Routine Success::FindManager() {
    // Unless the scene has already set it, `manager` stays null until this wait ends, and a hint
    // press before then throws in ActiveHelper.
    co_await engine::EndOfFrame();
    manager = FindParkingManager(engine());
}

void Success::ActiveHelper() {
    if (!manager) {
        throw std::runtime_error("Success: no level manager (tagged \"Manager\") for the hint");
    }
    if (engine::GameObject* helper = manager->Helper.Get()) {
        helper->SetActive(!helper->activeSelf());
    }
}

void Success::Continue() {
    const std::int32_t next = levels::SaturatingAdd(levels::PlayedLevel(engine()), 1);
    ShowLoading();
    // Written before the load because LevelLoader reads this key on waking to pick the level it
    // shows.
    state::Write(engine().prefs(), state::LevelID, next);
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void Success::Retry() {
    ShowLoading();
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void Success::Exit() {
    engine::PrefStore& prefs = engine().prefs();
    const std::int32_t level = levels::PlayedLevel(engine());
    ShowLoading();
    // Matches only the next level to pass: with 3 stored, leaving level 3 pays the bonus and moves
    // the count on, so leaving level 3 again pays nothing.
    if (level == state::Read(prefs, state::SuccessLevels)) {
        levels::AddTo(prefs, state::Coins, kExitBonus);
        levels::AddTo(prefs, state::SuccessLevels, 1);
    }
    engine().scenes().LoadScene(garageName);
}

void Success::ShowLoading() {
    if (engine::GameObject* overlay = loading.Get()) {
        overlay->SetActive(true);
    }
}

} // namespace game
