#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Routine.h"

#include <cstdint>

namespace engine {
class Camera;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace kit::camera {
class FreeLookCamera;
}

namespace game {

/// The chase camera of the driving scenes: it binds the free-look camera to the player's car
/// and keeps its own object behind and above the car with damped height and yaw, widening the
/// field of view with speed and pulling in towards the car when something blocks the view.
class SmoothFollow final : public engine::Component {
public:
    /// Layers that block the view between the car and the probe.
    std::uint32_t maskObstacles = engine::PhysicsWorld::kDefaultRaycastLayers;
    /// The probe: the pull-in ray runs from the car towards it.
    engine::Ref<engine::GameObject> tg;
    /// Found when the component starts: the free-look camera on `TargetGM`, this object's camera.
    engine::Ref<kit::camera::FreeLookCamera> vcam;
    engine::Ref<engine::Camera> currentCamera;
    /// The object that carries the free-look camera.
    engine::Ref<engine::GameObject> TargetGM;
    /// The player's car, found at the end of the first frame.
    engine::Ref<engine::Transform> target;
    /// Metres behind the car and above its offset point.
    float distance = 10.0f;
    float height = 5.0f;
    /// Interpolation rates, per second; the yaw rate is recomputed every frame from speed.
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    /// Offset from the car's position, turned with the car's yaw.
    engine::Vector3 offset;
    engine::Ref<engine::Rigidbody> carRigidBody;
    /// Field of view at standstill and its upper clamp, degrees.
    float minFov = 60.0f;
    float maxFov = 74.0f;
    /// The car's speed in miles per hour, as of the last frame.
    float speed = 0.0f;
    /// Rate of the field-of-view interpolation, per second.
    float speedDamp = 30.0f;
    /// The look point, the damped height and the damped yaw of the last frame.
    engine::Vector3 pos;
    float currentHeight = 0.0f;
    engine::Quaternion currentRotation;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    /// The signed yaw step from `current` to `wanted` the shorter way round, in (-180, 180].
    static float ShortestYawDelta(float current, float wanted);

private:
    engine::Routine FindCar();
};

} // namespace game
