/*
 * Hitches the trailer when a tow ball's collider enters this trigger, and raises `onCoupled` only
 * if `Couple` succeeded.
 */
#include "kit/levels/TrailerCoupling.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace kit::levels {

void TrailerCoupling::OnTriggerEnter(engine::Collider& other) {
    Trailer* towed = trailer.Get();
    if (towed == nullptr || towed->coupled() || !other.gameObject().CompareTag(kTowBallTag)) {
        return;
    }
    engine::Rigidbody* car = other.attachedRigidbody();
    if (car == nullptr) {
        return;
    }
    // The ball object's own position serves as the hitch point, not the contact point.
    if (towed->Couple(*car, other.transform().position())) {
        onCoupled.Invoke();
    }
}

} // namespace kit::levels
