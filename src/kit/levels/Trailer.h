#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>

namespace engine {
class Collider;
class ConfigurableJoint;
class Rigidbody;
} // namespace engine

namespace kit::levels {

/// A single-axle trailer: the `Rigidbody` on its object rides on two ray-cast wheels of its
/// own (a spring and damper each, side grip up to the tyre's friction, a little rolling
/// drag), and a tow ball joint holds its coupler to a car once it has been coupled.
///
/// Uncoupled, it stands on its wheels and its jockey stand (`stand`, a collider under the
/// drawbar) with the wheels braked, so a nudge does not roll it away. `Couple` moves the
/// coupler onto the tow ball, takes the stand up and joins the two bodies by a ball joint:
/// the positions are locked, every rotation is free, and the two bodies no longer collide.
/// The axle's side grip is what makes the trailer follow the car.
///
/// Positions are in the trailer's local frame: z forward (toward the coupler), x to the right,
/// y up; the object is not scaled.
class Trailer final : public engine::Component {
public:
    struct Axle {
        /// Centres of the left and right wheel with the springs at rest length.
        std::array<engine::Vector3, 2> wheels{engine::Vector3{-0.85f, 0.3f, -0.3f},
                                              engine::Vector3{0.85f, 0.3f, -0.3f}};
        float wheelRadius = 0.3f;
        /// Metres the wheel may move up or down from rest.
        float travel = 0.12f;
        /// Newtons per metre and newton-seconds per metre, per wheel.
        float spring = 20000.0f;
        float damper = 1800.0f;
        /// The tyres' friction coefficient, sideways (and lengthways while braked).
        float grip = 1.0f;
        /// Newton-seconds per metre of free rolling, per wheel.
        float rollingDrag = 15.0f;
    };

    Axle axle;
    /// The coupler's eye, at the tip of the drawbar.
    engine::Vector3 hitch{0.0f, 0.45f, 2.5f};
    /// The jockey stand the uncoupled trailer rests its drawbar on; taken up when coupled.
    engine::Ref<engine::Collider> stand;
    /// The drawn wheels, left and right (optional): they turn about their axle as they roll.
    std::array<engine::Ref<engine::Transform>, 2> wheelModels;
    /// Layers the wheels stand on.
    std::uint32_t groundLayers = engine::PhysicsWorld::kDefaultRaycastLayers;

    /// Couples the trailer to `car` at the world point `towBall` (on the car). Answers false,
    /// and changes nothing, when it is coupled already, has no body, or `car` is its own body.
    bool Couple(engine::Rigidbody& car, const engine::Vector3& towBall);
    bool coupled() const;
    /// The car it is coupled to; null when uncoupled or when that car is gone.
    engine::Rigidbody* towedBy() const;
    /// The coupler's eye in world space, as of the body's last pose.
    engine::Vector3 HitchPosition() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::ConfigurableJoint> joint_;
    // Degrees each wheel has turned, kept within a turn.
    std::array<float, 2> spin_{};
};

} // namespace kit::levels
