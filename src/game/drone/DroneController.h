#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Camera;
class Rigidbody;
class Transform;
} // namespace engine

namespace kit::camera {
class VirtualCamera;
}

/// The game's camera drone: a light physics body that the on-screen joystick flies ("Horizontal",
/// "Vertical": across and along the view) and the touch pad turns ("WW" yaw, "SS" pitch), with a
/// rig camera that films from it. The vehicle UI manager deploys it beside the car, recalls it
/// and sets its speed, look sensitivity and lens.
///
/// Look input turns `rotTarget` every frame; movement runs every physics step. The drone
/// collides with the world: rays along each step's motion from its sphere's centre and rim keep
/// it from passing through a wall, a rail or the ground at any speed, and it stays inside
/// `worldBounds`.
class DroneController final : public engine::Component {
public:
    /// Top speed, metres per second, held on each world axis separately.
    float speed = 1.5f;
    /// Multiplies the driving force.
    float acceleration = 10.0f;
    /// Look rate, degrees per second per unit of look axis.
    float sensitivity = 5.0f;
    /// The aim point the rig camera looks at when it looks at nothing else.
    engine::Ref<engine::Transform> lookTarget;
    /// What look input turns; the rig camera's object shares its parent.
    engine::Ref<engine::Transform> rotTarget;
    /// The rendering camera, whose orientation movement follows; the engine's main camera when
    /// unset.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<kit::camera::VirtualCamera> virtualCamera;
    engine::Ref<engine::Rigidbody> body;
    /// View pitch and yaw, degrees; neither is limited.
    float rotY = 0.0f;
    float rotX = 0.0f;
    /// World movement direction from the last frame's input.
    engine::Vector3 direction;

    /// The box the drone stays inside; when empty (the default), the box around the scene's
    /// static colliders with `kCeiling` metres of sky above, taken when the drone starts.
    engine::Bounds worldBounds;
    static constexpr float kCeiling = 120.0f;
    /// Radius of the drone's sphere, metres: how far it keeps from the world.
    float clearance = 0.35f;

    // ---- Lens and view (bindable) ----
    /// Rig camera lens field of view, degrees.
    void ChangeFOV(float fov);
    /// Rig camera lens roll, degrees.
    void ChangeRotation(float x);
    /// The rig camera looks at `target`.
    void TargetLook(engine::Transform* target);
    /// Hands the view back to the drone's own aim point, going on from where the camera points.
    void ClearTarget();

    /// The free spot nearest above `wanted` where the drone's sphere touches nothing (the
    /// drone's own colliders aside), up to `kSearchHeight` metres up; `wanted` when it is free.
    engine::Vector3 FreeSpotAbove(const engine::Vector3& wanted) const;
    static constexpr float kSearchHeight = 60.0f;

    /// `velocity` with each world component held within [-`limit`, `limit`], in the order x,
    /// z, y.
    static engine::Vector3 LimitPerAxis(engine::Vector3 velocity, float limit);

    /// Sets up the body (rotation frozen, no gravity, 0.1 kg, a drag of 10) and the world's box.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Vector3 GuardedVelocity(const engine::Vector3& position, engine::Vector3 velocity,
                                    float step);
    bool Overlaps(const engine::Vector3& centre, float radius) const;

    // The last physics step's motion met a surface.
    bool nearSurface_ = false;
};
