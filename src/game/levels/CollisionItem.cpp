/*
 * Turns a touch by the player's car into a failed level. The contact handler puts the failing
 * count into the shared level manager, raises the saved counters, switches the manager's menus and
 * finally calls its `Remove`. The handler sets `CanCollid` and the `CoolDown` routine clears it,
 * which keeps accepted touches apart.
 */
#include "game/levels/CollisionItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelRules.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"

#include <stdexcept>

namespace game {

void CollisionItem::Start() {
    triggerManager = FindParkingManager(engine());
}

void CollisionItem::OnCollisionEnter(const engine::Collision& collision) {
    // Despite its name, `CanCollid` blocks contacts while it is true.
    if (CanCollid || collision.gameObject == nullptr ||
        !collision.gameObject->CompareTag(kit::tag::kPlayer)) {
        return;
    }
    log().Info("BAAMS");
    engine::PrefStore& prefs = engine().prefs();
    // Level 0 is the free ride. Leaving here, before the count and the flag change, means that no
    // cool-down starts either.
    if (state::Read(prefs, state::LevelID) == 0) {
        return;
    }
    ParkingManager* manager = triggerManager.Get();
    if (manager == nullptr) {
        throw std::runtime_error("CollisionItem: " + gameObject().name() +
                                 " has no level manager (an object tagged \"Manager\")");
    }
    // Assigned rather than added, so the comparison with the same constant further down holds on
    // this very touch.
    manager->CollisionCount = levels::kFailCount;
    log().Info("raz");
    levels::AddTo(prefs, state::TotalCollisions, 1);
    if (engine::AudioSource* alarm = manager->AlarmSound.Get()) {
        alarm->Play();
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
        if (engine::GameObject* button = manager->voidButton.Get()) {
            button->SetActive(false);
        }
        if (engine::GameObject* controls = manager->Controller.Get()) {
            controls->SetActive(false);
        }
        levels::AddTo(prefs, state::TotalFailed, 1);
        manager->Remove();
    }
}

engine::Routine CollisionItem::CoolDown() {
    co_await engine::WaitForSeconds(kCooldown);
    CanCollid = false;
}

} // namespace game
