#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Event.h"

#include <cstdint>

namespace engine {
class Camera;
class Engine;
class GameObject;
struct Collision;
struct PointerEvent;
} // namespace engine

namespace kit::vehicle {
class VehicleController;
}

namespace game {

class CarFPSAdditional;

/// The cockpit (first-person) camera of the player's car. It sits on the car's mount
/// (`CarFPSAdditional`), so it moves with the car, and only decides where the camera looks:
/// every frame its orientation is the car's turned by a look-around yaw and pitch. Dragging
/// drives the look-around; left alone, the yaw follows the car's drift angle, and after a drag
/// the view returns to straight ahead once the car is fast enough.
///
/// Hierarchy: the rig, its child "Pivot" (which the collision shake moves), and under the
/// pivot the camera. Angles are degrees: yaw positive to the right, pitch positive downward.
class CarFPSCamera final : public engine::Component {
public:
    /// The followed car.
    struct CameraTarget {
        engine::Ref<kit::vehicle::VehicleController> playerVehicle;
        /// Cached mount; looked up again among the car's children when empty or gone.
        engine::Ref<CarFPSAdditional> _hoodCamera;

        /// The car's speed in km/h; 0 without a car.
        float Speed() const;
        /// The car's body velocity in the car's own axes (x right, y up, z forward), m/s; zero
        /// without a car.
        engine::Vector3 Velocity() const;
        /// The car's mount (first match, depth first); null without a car or without a mount.
        CarFPSAdditional* HoodCamera();
    };

    // ---- Settings ----
    /// Smoothing times (s) of the drift follow, swinging outward and back toward the centre.
    float rotationSpeed = 0.01f;
    float rotationSpeedBack = 0.004f;
    /// Range of the drift-follow yaw (not symmetric).
    float maxLeftRotation = -40.0f;
    float maxRightRotation = 70.0f;
    /// Least car speed, km/h, at which the yaw follows the drift angle.
    float minSpeedForWork = 25.0f;
    CameraTarget cameraTarget;
    engine::Ref<engine::Camera> actualCamera;
    engine::Ref<engine::GameObject> pivot;
    /// Look-around and drift follow; when false the camera keeps exactly the car's orientation.
    bool useOrbitInHoodCameraMode = true;
    /// Pitch limits (negative looks up).
    float minOrbitY = -15.0f;
    float maxOrbitY = 70.0f;
    /// Drag gains for yaw and pitch.
    float orbitXSpeed = 100.0f;
    float orbitYSpeed = 100.0f;
    /// Rate, per second, at which the shown angles approach the wanted ones.
    float orbitSmooth = 40.0f;
    /// Whether the collision shake is taken; see `ToggleCamera`.
    bool isRendering = true;

    /// Seconds over which a collision shake of the pivot dies away.
    static constexpr float kShakeSeconds = 0.4f;
    /// Car speed, km/h, from which a turned view returns to the centre.
    static constexpr float kReturnSpeed = 25.0f;
    /// Seconds after the last change of the view before it may return to the centre.
    static constexpr float kReturnDelay = 2.0f;

    /// Raised with the rig's object each time a rig becomes enabled.
    static engine::Event<engine::GameObject&>& OnCameraSpawned(engine::Engine& engine);

    // ---- Operations ----
    /// Follows `player` (may be null): attaches the rig to its mount.
    void SetTarget(kit::vehicle::VehicleController* player);
    /// Detaches the rig from its parent, keeping its world pose, and forgets the car.
    void RemoveTarget();
    /// A pointer drag: one pixel turns the view by orbit speed / 1000 degrees; dragging right
    /// turns right, dragging up tilts up.
    void OnDrag(const engine::PointerEvent& event) override;
    /// The same from two numbers (a stick's travel), with a gain of orbit speed / 10.
    void OnDrag(float x, float y);
    /// Look input, consumed once per frame.
    void MoveCamera(float x, float y);
    /// Whether the collision shake is taken.
    void ToggleCamera(bool state) { isRendering = state; }
    /// The collision shake: stores a pivot offset and tilt from the contact's relative velocity.
    void Collision(const engine::Collision& contact);

    // ---- Read-outs ----
    float orbitX() const { return orbitX_; }
    float orbitY() const { return orbitY_; }
    float orbitXSmoothed() const { return orbitX_Smoothed_; }
    float orbitYSmoothed() const { return orbitY_Smoothed_; }
    float driftAngle() const { return driftAngle_; }
    bool changedRotation() const { return changedRotation_; }
    float orbitResetTimer() const { return orbitResetTimer_; }
    /// The stored shake offset (pivot units) and tilt (Euler degrees).
    const engine::Vector3& shakeOffset() const { return shakeOffset_; }
    const engine::Vector3& shakeTilt() const { return shakeTilt_; }

    /// The drift angle, degrees, of a car moving with `velocity` in its own axes at `speedKmh`:
    /// 0 unless it moves forward, faster than a crawl and at `minSpeed` or more.
    static float DriftAngle(const engine::Vector3& velocity, float speedKmh, float minSpeed);

    // ---- Engine hooks ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ResetCameraMode();
    void ResetCameraVariables();
    void LookAround(float dt);
    void ShowShake(float dt);
    bool HasCar() const;

    float orbitX_ = 0.0f;
    float orbitY_ = 0.0f;
    float orbitX_Smoothed_ = 0.0f;
    float orbitY_Smoothed_ = 0.0f;
    float xOrbit_ = 0.0f;
    float yOrbit_ = 0.0f;
    float orbitResetTimer_ = 0.0f;
    float oldOrbitX_ = 0.0f;
    float oldOrbitY_ = 0.0f;
    bool changedRotation_ = false;
    float driftAngle_ = 0.0f;
    float driftAngleVelocity_ = 0.0f;

    engine::Vector3 shakeOffset_;
    engine::Vector3 shakeTilt_;
    float shakeLeft_ = 0.0f; // seconds of the shown shake still to come
    std::uint64_t collisionListener_ = 0;
};

} // namespace game
