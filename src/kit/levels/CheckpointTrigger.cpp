#include "kit/levels/CheckpointTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace kit::levels {

void CheckpointTrigger::OnTriggerEnter(engine::Collider& other) {
    // The collider's own tag: the car's end markers ride the same body, and one passage must
    // raise one event.
    if (other.gameObject().CompareTag(kPlayerTag)) {
        onPassed.Invoke();
    }
}

} // namespace kit::levels
