/*
 * Copies this object's position and rotation to `spawn` on waking.
 */
#include "game/levels/LevelStart.h"

namespace game {

void LevelStart::Awake() {
    if (engine::Transform* point = spawn.Get()) {
        point->SetPositionAndRotation(transform().position(), transform().rotation());
    }
}

} // namespace game
