#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "game/lobby/MarkerList.h"
#include "kit/levels/TurnIndicator.h"

namespace game {

/// Shows a level's checkpoints one at a time, in driving order: each passage of the shown
/// checkpoint shows the next and points the car's indicators at it. Past the last checkpoint
/// all stay hidden and the indicators keep their target.
class CheckpointManager final : public engine::Component {
public:
    /// The checkpoint the player is heading for.
    int currentCheckpoint = 0;
    /// The checkpoints in driving order.
    ObjectList checkpoints;
    /// The car's indicators.
    engine::Ref<kit::levels::TurnIndicator> fLight;

    /// The player passed the shown checkpoint (called by the checkpoint triggers).
    void NextCheckpoint();
};

} // namespace game
