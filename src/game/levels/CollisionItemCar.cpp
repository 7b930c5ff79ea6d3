/*
 * Fails the level when the player's car touches this parked car, and sets off its alarm. The
 * contact handler writes the failing count to the shared manager, starts the `Alarm` and
 * `CoolDown` routines, makes the player's body kinematic and calls the manager's `Remove`.
 * `CoolDown` reopens the handler for contacts, while `Alarm` loops without an exit of its own.
 */
#include "game/levels/CollisionItemCar.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/effects/CarLamps.h"
#include "game/levels/LevelRules.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace game {

namespace {

/// The shortest pause between two blinks: a delay of 0 (or no number) must still wait for a
/// later frame, or the routine would never give the frame back.
constexpr float kShortestBlink = 0.05f;

} // namespace

void CollisionItemCar::Start() {
    triggerManager = FindParkingManager(engine());
}

void CollisionItemCar::OnCollisionEnter(const engine::Collision& collision) {
    if (CanCollid || collision.gameObject == nullptr ||
        !collision.gameObject->CompareTag(kit::tag::kPlayer)) {
        return;
    }
    ParkingManager* manager = triggerManager.Get();
    // Checked before anything is changed, so a missing manager leaves the counters, the alarm and
    // the cool-down flag as they were.
    if (manager == nullptr) {
        throw std::runtime_error("CollisionItemCar: " + gameObject().name() +
                                 " has no level manager (an object tagged \"Manager\")");
    }
    manager->CollisionCount = levels::kFailCount;
    log().Info("dva");
    engine::PrefStore& prefs = engine().prefs();
    levels::AddTo(prefs, state::TotalCollisions, 1);
    if (engine::AudioSource* alarm = manager->AlarmSound.Get()) {
        alarm->Play();
    }
    // Each accepted touch starts one more alarm beside those already blinking the same lights.
    StartCoroutine(Alarm());
    if (auto* own = gameObject().GetComponent<engine::AudioSource>()) {
        own->Play();
    }
    CanCollid = true;
    StartCoroutine(CoolDown());
    if (engine::Text* label = manager->CollistionCountText.Get()) {
        label->SetText(engine::FormatInt(manager->CollisionCount));
    }
    if (manager->CollisionCount >= levels::kFailCount) {
        if (engine::GameObject* menu = manager->FailedMenu.Get()) {
            menu->SetActive(true);
        }
        if (engine::GameObject* controls = manager->Controller.Get()) {
            controls->SetActive(false);
        }
        if (engine::GameObject* player = collision.gameObject) {
            if (auto* body = player->GetComponent<engine::Rigidbody>()) {
                // Forces no longer move a kinematic body, so the player's car stops where it
                // touched.
                body->SetIsKinematic(true);
            }
        }
        levels::AddTo(prefs, state::TotalFailed, 1);
        manager->Remove();
    }
}

engine::Routine CollisionItemCar::Alarm() {
    for (;;) {
        // The state given to the first live light in this pass. It stays empty when the list holds
        // no live light.
        std::optional<bool> lit;
        for (const auto& light : AlarmLights) {
            if (engine::Light* live = light.Get()) {
                // Each light flips its own state, so two lights that start out opposite keep
                // alternating, while lights that start alike blink together.
                const bool on = !live->enabled();
                live->SetEnabled(on);
                if (auto* lamp = live->gameObject().GetComponent<engine::MeshRenderer>()) {
                    lamp->SetEnabled(on);
                }
                // `value_or` keeps a state already stored, so later lights do not replace the
                // first one's.
                lit = lit.value_or(on);
            }
        }
        // The car's own indicators blink with its alarm lights, as hazard lights.
        if (auto* lamps = gameObject().GetComponent<CarLamps>()) {
            // The indicators copy the first live light instead of flipping on their own, which
            // keeps them in step with it. Only without such a light do they flip their own state.
            const bool on = lit.value_or(!lamps->indicating());
            lamps->SetIndicators(on, on);
        }
        // A delay that is not finite, or not above the shortest pause, is replaced by it: 0.02
        // becomes 0.05, while 1 stays 1.
        const float delay =
            std::isfinite(AlarmDelay) && AlarmDelay > kShortestBlink ? AlarmDelay : kShortestBlink;
        co_await engine::WaitForSeconds(delay);
    }
}

engine::Routine CollisionItemCar::CoolDown() {
    co_await engine::WaitForSeconds(kCooldown);
    CanCollid = false;
}

} // namespace game
