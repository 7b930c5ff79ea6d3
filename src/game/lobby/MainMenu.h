#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <string>

namespace engine {
class GameObject;
}

namespace game {

/// Buttons that leave the scene: load a scene by name, or quit the game.
class MainMenu final : public engine::Component {
public:
    /// The loading overlay; a scene without one loads without it.
    engine::Ref<engine::GameObject> Loading;

    /// Shows `Loading`, then loads the scene named `name` (a plain load, at the next frame). An
    /// unknown name writes an error line and the scene stays.
    void LoadLevel(std::string name);
    /// Quits the game: the frame ends, the store is flushed and the game loop stops (see
    /// `engine::Application`).
    void Exit();
};

} // namespace game
