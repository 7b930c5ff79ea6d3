/*
 * Moves a level's route on by one checkpoint per call: the index is raised, every listed object is
 * hidden, and the entry at the new index is shown and becomes the indicators' target.
 */
#include "game/levels/CheckpointManager.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace game {

void CheckpointManager::NextCheckpoint() {
    // An index equal to the list's size still passes. With three checkpoints, index 2 steps to 3
    // and ends the route; one more call steps to 4, and the call after that throws.
    if (currentCheckpoint < 0 || static_cast<std::size_t>(currentCheckpoint) > checkpoints.size()) {
        throw std::out_of_range("CheckpointManager: checkpoint " +
                                std::to_string(currentCheckpoint) + " is outside the list of " +
                                std::to_string(checkpoints.size()));
    }
    ++currentCheckpoint;
    for (const auto& checkpoint : checkpoints) {
        if (engine::GameObject* object = checkpoint.Get()) {
            object->SetActive(false);
        }
    }
    if (static_cast<std::size_t>(currentCheckpoint) >= checkpoints.size()) {
        return;
    }
    engine::GameObject& next = EntryAt(checkpoints, currentCheckpoint, "CheckpointManager");
    next.SetActive(true);
    if (!fLight) {
        throw std::runtime_error("CheckpointManager: no turn indicators (fLight) to point at " +
                                 next.name());
    }
    fLight->SetTarget(&next.transform());
}

} // namespace game
