/*
 * Follows a target from an offset in the target's own space, which Start measures once from where
 * the camera stands. Update closes part of the gap in each frame, while OnEnable closes all of it,
 * but only once the offset exists.
 */
#include "game/cameras/SimpleCamera.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/TagsAndLayers.h"

namespace game {

void SimpleCamera::Start() {
    if (!target) {
        if (engine::GameObject* car = engine().FindWithTag(kit::tag::kPlayer)) {
            target = &car->transform();
        }
    }
    if (const engine::Transform* followed = target.Get()) {
        _position = followed->InverseTransformPoint(transform().position());
        placed_ = true;
    }
}

void SimpleCamera::OnEnable() {
    if (placed_) {
        // A full step puts a camera that is shown again straight in place, instead of letting it
        // glide in from where it was left.
        Follow(1.0f);
    }
}

void SimpleCamera::Update() {
    Follow(engine::Mathf::Clamp(speed * engine().time().deltaTime(), 0.0f, 1.0f));
}

void SimpleCamera::Follow(float t) {
    const engine::Transform* followed = target.Get();
    if (followed == nullptr) {
        return;
    }
    // The target as it is drawn between its physics steps, so that the view does not judder.
    const engine::Vector3 at = followed->drawnPosition();
    // Reverses the measurement made in Start by scaling, turning and then moving the offset, but
    // with the drawn pose.
    const engine::Vector3 wanted =
        at + followed->drawnRotation() * engine::Vector3::Scale(_position, followed->lossyScale());
    engine::Transform& self = transform();
    const engine::Vector3 placed = engine::Vector3::Lerp(self.position(), wanted, t);
    self.SetPosition(placed);
    const engine::Vector3 toTarget = at - placed;
    // At zero distance there is no direction to look in, so the rotation stays.
    if (toTarget.SqrMagnitude() > 0.0f) {
        self.SetRotation(engine::Quaternion::Lerp(
            self.rotation(), engine::Quaternion::LookRotation(toTarget, engine::Vector3::Up), t));
    }
}

} // namespace game
