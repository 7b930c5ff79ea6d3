/*
 * Entry and exit events share one path that writes true or false to a flag on the parking bay.
 */
#include "kit/levels/TriggerFrontBack.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace kit::levels {

void TriggerFrontBack::OnTriggerEnter(engine::Collider& other) {
    Report(other, true);
}

void TriggerFrontBack::OnTriggerExit(engine::Collider& other) {
    Report(other, false);
}

void TriggerFrontBack::Report(const engine::Collider& other, bool inside) {
    ParkingBay* bay = manager.Get();
    if (bay == nullptr) {
        return;
    }
    const engine::GameObject& object = other.gameObject();
    // Sensor type and marker tag must agree: a front marker crossing a back sensor leaves both
    // flags unchanged.
    if (triggerType == Type::Front && object.CompareTag(kFrontTag)) {
        bay->tFront = inside;
    } else if (triggerType == Type::Back && object.CompareTag(kBackTag)) {
        bay->tBack = inside;
    }
}

} // namespace kit::levels
