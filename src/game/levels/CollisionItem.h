#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"
#include "game/levels/ParkingManager.h"

namespace game {

/// An obstacle of a parking level (a cone, a barrier): while a numbered level is played, the
/// first touch by the player's car fails the level; in the free ride a touch changes nothing.
/// After an accepted touch the obstacle ignores contacts for `kCooldown` seconds.
class CollisionItem final : public engine::Component {
public:
    /// Seconds of game time an obstacle ignores contacts after an accepted one.
    static constexpr float kCooldown = 3.0f;

    /// The active level's manager, found when the obstacle starts.
    engine::Ref<ParkingManager> triggerManager;
    /// Cooling down after an accepted contact.
    bool CanCollid = false;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine CoolDown();
};

} // namespace game
