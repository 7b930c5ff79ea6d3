#include "kit/levels/ParkingTrigger.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace kit::levels {

void ParkingTrigger::OnTriggerStay(engine::Collider& other) {
    Report(other, true);
}

void ParkingTrigger::OnTriggerExit(engine::Collider& other) {
    Report(other, false);
}

void ParkingTrigger::Report(const engine::Collider& other, bool inside) {
    // The collider's own object, not its body's: the car's end markers ride the same body and
    // must not count as its bulk.
    const engine::GameObject& object = other.gameObject();
    if (!object.CompareTag(kPlayerTag) && !object.CompareTag(kTrailerTag)) {
        return;
    }
    if (ParkingBay* bay = tManager.Get()) {
        bay->SetCorner(tNum, inside);
    }
}

} // namespace kit::levels
