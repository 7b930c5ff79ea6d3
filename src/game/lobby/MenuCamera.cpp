/*
 * Deactivates its own object at start when the scene's flag is set.
 */
#include "game/lobby/MenuCamera.h"

#include "engine/object/GameObject.h"

namespace game {

void MenuCamera::Start() {
    if (garageScene) {
        gameObject().SetActive(false);
    }
}

} // namespace game
