#include "game/cameras/CockpitMount.h"

#include "engine/object/GameObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/cameras/CarFPSAdditional.h"

namespace game {

namespace {

// About a head's weight: enough for the solver to hold it, nothing the car would feel.
constexpr float kMountMass = 5.0f;

} // namespace

CarFPSAdditional& EquipCockpitMount(engine::GameObject& eye) {
    if (auto* existing = eye.GetComponent<CarFPSAdditional>()) {
        return *existing;
    }
    auto* body = eye.AddComponent<engine::Rigidbody>();
    body->SetMass(kMountMass);
    // Held by the joint alone: under gravity the locked joint would still sag a hair.
    body->SetUseGravity(false);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    auto* joint = eye.AddComponent<engine::ConfigurableJoint>();
    for (auto lock :
         {&engine::ConfigurableJoint::SetXMotion, &engine::ConfigurableJoint::SetYMotion,
          &engine::ConfigurableJoint::SetZMotion, &engine::ConfigurableJoint::SetAngularXMotion,
          &engine::ConfigurableJoint::SetAngularYMotion,
          &engine::ConfigurableJoint::SetAngularZMotion}) {
        (joint->*lock)(engine::JointMotion::Locked);
    }
    joint->SetConnectedMassScale(0.0f);
    return *eye.AddComponent<CarFPSAdditional>();
}

} // namespace game
