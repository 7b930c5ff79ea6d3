#include "kit/levels/Trailer.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cstddef>

namespace kit::levels {

namespace {

using engine::Vector3;

/// Share of a wheel's side slip taken out in one step: below 1, so that the grip of the two
/// wheels and the pull of the tow ball settle together instead of taking turns to overshoot.
constexpr float kSlipGain = 0.6f;

} // namespace

void Trailer::Awake() {
    body_ = gameObject().GetComponent<engine::Rigidbody>();
}

bool Trailer::coupled() const {
    return static_cast<bool>(joint_);
}

engine::Rigidbody* Trailer::towedBy() const {
    const engine::ConfigurableJoint* joint = joint_.Get();
    return joint != nullptr ? joint->connectedBody() : nullptr;
}

Vector3 Trailer::HitchPosition() const {
    const engine::Rigidbody* body = body_.Get();
    if (body == nullptr) {
        return transform().TransformPoint(hitch);
    }
    return body->position() + body->rotation() * hitch;
}

bool Trailer::Couple(engine::Rigidbody& car, const Vector3& towBall) {
    engine::Rigidbody* body = body_.Get();
    if (coupled() || body == nullptr || body == &car) {
        return false;
    }
    // The coupler drops onto the ball where it stands: the trailer moves by the gap (a few
    // centimetres to the trigger's size) so that the joint starts at rest, with no pull to
    // snap it together.
    body->SetPosition(body->position() + (towBall - HitchPosition()));
    body->SetVelocity(car.GetPointVelocity(towBall));
    body->SetAngularVelocity(Vector3::Zero);
    if (engine::Collider* jockey = stand.Get()) {
        jockey->SetEnabled(false);
    }
    auto* joint = gameObject().AddComponent<engine::ConfigurableJoint>();
    joint->SetXMotion(engine::JointMotion::Locked);
    joint->SetYMotion(engine::JointMotion::Locked);
    joint->SetZMotion(engine::JointMotion::Locked);
    joint->SetAnchor(hitch);
    joint->SetConnectedBody(&car);
    joint_ = joint;
    return true;
}

void Trailer::FixedUpdate() {
    engine::Rigidbody* body = body_.Get();
    if (body == nullptr || body->isKinematic()) {
        return;
    }
    const float dt = engine().time().fixedDeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    const engine::Quaternion rotation = body->rotation();
    const Vector3 position = body->position();
    const Vector3 up = rotation * Vector3::Up;
    const Vector3 side = rotation * Vector3::Right;
    const Vector3 ahead = rotation * Vector3::Forward;
    const bool braked = !coupled();
    // Each wheel carries about half of the trailer when it comes to cancelling its slip.
    const float wheelMass = 0.5f * body->mass();
    const float reach = 2.0f * axle.travel + axle.wheelRadius;
    const engine::PhysicsWorld& physics = engine().physics();

    for (std::size_t w = 0; w < axle.wheels.size(); ++w) {
        const Vector3& wheel = axle.wheels[w];
        const Vector3 top = position + rotation * (wheel + Vector3::Up * axle.travel);
        engine::RaycastHit hit;
        bool found = false;
        for (const engine::RaycastHit& candidate : physics.RaycastAll(
                 top, -up, reach, groundLayers, engine::QueryTriggerInteraction::Ignore)) {
            if (candidate.rigidbody != body) {
                hit = candidate;
                found = true;
                break;
            }
        }
        if (!found) {
            continue;
        }
        const Vector3 centre = top - up * (hit.distance - axle.wheelRadius);
        const float compression = reach - hit.distance;
        const Vector3 velocity = body->GetPointVelocity(centre);
        const float load =
            std::max(0.0f, axle.spring * compression - axle.damper * Vector3::Dot(velocity, up));
        const float limit = axle.grip * load;
        const float slip = Vector3::Dot(velocity, side);
        const float sideways =
            engine::Mathf::Clamp(-slip * wheelMass * kSlipGain / dt, -limit, limit);
        const float rolling = Vector3::Dot(velocity, ahead);
        const float lengthways =
            braked ? engine::Mathf::Clamp(-rolling * wheelMass * kSlipGain / dt, -limit, limit)
                   : engine::Mathf::Clamp(-rolling * axle.rollingDrag, -limit, limit);
        body->AddForceAtPosition(up * load + side * sideways + ahead * lengthways, centre);
        if (engine::Transform* model = wheelModels[w].Get()) {
            spin_[w] = engine::Mathf::Repeat(
                spin_[w] + rolling * dt / axle.wheelRadius * engine::Mathf::Rad2Deg, 360.0f);
            model->SetLocalRotation(engine::Quaternion::AngleAxis(spin_[w], Vector3::Right));
        }
    }
}

} // namespace kit::levels
