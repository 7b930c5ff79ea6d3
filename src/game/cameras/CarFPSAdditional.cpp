/*
 * Connects a camera mount's joint to the car's body when the object awakes, and on request
 * restarts the interpolation of the mount's own body. If the check finds no car body, it destroys
 * the joint and the body and sets a flag that stops later restarts.
 */
#include "game/cameras/CarFPSAdditional.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "kit/vehicle/VehicleController.h"

#include <string>

namespace game {

void CarFPSAdditional::Awake() {
    CheckJoint();
}

void CarFPSAdditional::CheckJoint() {
    engine::GameObject& self = gameObject();
    auto* joint = self.GetComponent<engine::ConfigurableJoint>();
    if (joint == nullptr || joint->connectedBody() != nullptr) {
        return;
    }
    auto* car = self.GetComponentInParent<kit::vehicle::VehicleController>(true);
    auto* carBody = car != nullptr ? car->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
    if (carBody != nullptr) {
        joint->SetConnectedBody(carBody);
        return;
    }
    log().Error("Hood camera of the " + transform().root().gameObject().name() +
                " has configurable joint with no connected body! Disabling rigid and joint of "
                "the camera.");
    Destroy(joint);
    if (auto* body = self.GetComponent<engine::Rigidbody>()) {
        Destroy(body);
        bodyRemoved_ = true;
    }
}

void CarFPSAdditional::FixShake() {
    StartCoroutine(FixShakeDelayed());
}

engine::Routine CarFPSAdditional::FixShakeDelayed() {
    if (bodyRemoved_) {
        co_return;
    }
    // The routine spans several physics steps, so it holds a Ref and asks for the body again after
    // each wait; the body may be gone by then.
    const engine::Ref<engine::Rigidbody> body(gameObject().GetComponent<engine::Rigidbody>());
    if (!body) {
        co_return;
    }
    co_await engine::NextPhysicsStep();
    if (engine::Rigidbody* live = body.Get()) {
        live->SetInterpolation(engine::RigidbodyInterpolation::None);
    }
    // The second wait lets a step run with interpolation off; setting it back at once would cancel
    // the change before any step saw it.
    co_await engine::NextPhysicsStep();
    if (engine::Rigidbody* live = body.Get()) {
        live->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
}

} // namespace game
