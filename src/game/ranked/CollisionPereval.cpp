#include "game/ranked/CollisionPereval.h"

#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/ranked/AnimationOnColid.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/TagsAndLayers.h"

namespace game {

void CollisionPereval::Start() {
    if (!crashesCount) {
        return;
    }
    // The indicator starts hidden, so the search takes hidden objects too.
    if (auto* marker = engine().FindObjectOfType<AnimationOnColid>(true)) {
        Animate = &marker->gameObject();
    }
}

void CollisionPereval::OnCollisionEnter(const engine::Collision& collision) {
    if (!crashesCount || !Animate || collision.gameObject == nullptr ||
        !collision.gameObject->CompareTag(kit::tag::kPlayer)) {
        return;
    }
    const float now = engine().time().time();
    if (!(now - lastTime > kCooldown)) {
        return;
    }
    // After the run has ended the outcome ignores the report, but the car still flashes the
    // indicator and sounds: the crash happened all the same.
    PerevallWinOrLose::instance(engine())->CollisionEvent();
    Animate->SetActive(true);
    StartCoroutine(HideIndicator());
    lastTime = now;
    if (AudioCrush && AudioCrush->clip() != nullptr) {
        AudioCrush->Play();
    }
    log().Info("hu");
}

void CollisionPereval::ALALA() {
    AudioCrush = gameObject().GetComponent<engine::AudioSource>();
}

engine::Routine CollisionPereval::HideIndicator() {
    co_await engine::WaitForSeconds(kIndicatorSeconds);
    // Every counted hit runs its own timer on the one shared indicator: the first timer to
    // end hides it, even over a later hit's.
    if (Animate) {
        Animate->SetActive(false);
    }
}

} // namespace game
