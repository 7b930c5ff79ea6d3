#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Light.h"
#include "engine/runtime/Routine.h"
#include "game/levels/ParkingManager.h"

#include <vector>

namespace game {

/// A parked car of a parking level: a touch by the player's car fails the level in every mode,
/// freezes the player's car and sets off this car's alarm (its lights blink every `AlarmDelay`
/// seconds for as long as it exists, and its own audio source plays). After an accepted touch
/// it ignores contacts for 3 seconds.
class CollisionItemCar final : public engine::Component {
public:
    static constexpr float kCooldown = 3.0f;

    engine::Ref<ParkingManager> triggerManager;
    bool CanCollid = false;
    /// The lights that blink; a lamp drawn on a light's own object blinks with it.
    std::vector<engine::Ref<engine::Light>> AlarmLights;
    /// Seconds between blinks.
    float AlarmDelay = 1.0f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Alarm();
    engine::Routine CoolDown();
};

} // namespace game
