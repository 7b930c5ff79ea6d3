#include "game/lobby/MenuCamera.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

#include <string>

namespace game {

void MenuCamera::Start() {
    if (engine().scenes().activeSceneName().find(kGarageWord) != std::string::npos) {
        gameObject().SetActive(false);
    }
}

} // namespace game
