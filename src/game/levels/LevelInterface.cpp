/*
 * Passes this component's enabling and disabling on to the `panels` object, if there is one.
 */
#include "game/levels/LevelInterface.h"

namespace game {

void LevelInterface::OnEnable() {
    if (engine::GameObject* shown = panels.Get()) {
        shown->SetActive(true);
    }
}

void LevelInterface::OnDisable() {
    if (engine::GameObject* shown = panels.Get()) {
        shown->SetActive(false);
    }
}

} // namespace game
