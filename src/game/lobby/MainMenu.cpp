/*
 * Leaves the current scene or the whole game; the overlay is activated before the load is
 * requested, and its reference is tested because it is optional.
 */
#include "game/lobby/MainMenu.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace game {

void MainMenu::LoadLevel(std::string name) {
    if (engine::GameObject* overlay = Loading.Get()) {
        overlay->SetActive(true);
    }
    engine().scenes().LoadScene(name);
}

void MainMenu::Exit() {
    log().Info("MainMenu: the player quit the game");
    engine::Application::Quit();
}

} // namespace game
