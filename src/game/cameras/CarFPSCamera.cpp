/*
 * Turns a camera rig that rides on a car's mount. Input and drift set the wanted yaw and pitch,
 * Update limits the pitch and smooths both, and LateUpdate lays the smoothed angles over the car's
 * drawn rotation. LookAround runs in LateUpdate, so the yaw it writes is smoothed in the next
 * Update. Collisions store an offset and a tilt that ShowShake plays on the pivot, apart from the
 * rig's own rotation. Both frame steps return early until SetTarget has supplied a car.
 */
#include "game/cameras/CarFPSCamera.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/SmoothDamp.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"
#include "engine/runtime/Time.h"
#include "engine/ui/PointerEvent.h"
#include "game/cameras/CarFPSAdditional.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The drift follow's greatest rate, degrees per second.
constexpr float kMaxDriftRate = 80.0f;
// Below this squared speed, (m/s)², the car crawls and has no direction of travel to follow.
constexpr float kCrawl = 0.2f;
// The stored shake can grow with every hit; what the pivot shows of it stays within a jolt of
// the head, not a camera flying out of the car.
constexpr float kMaxShownOffset = 0.1f;
constexpr float kMaxShownTilt = 4.0f;

struct SpawnedRigs {
    engine::Event<engine::GameObject&> spawned;
};

float Clamped(float value, float limit) {
    return engine::Mathf::Clamp(value, -limit, limit);
}

} // namespace

// ---- CameraTarget ----

float CarFPSCamera::CameraTarget::Speed() const {
    const kit::vehicle::VehicleController* car = playerVehicle.Get();
    return car != nullptr ? car->speedKmh() : 0.0f;
}

engine::Vector3 CarFPSCamera::CameraTarget::Velocity() const {
    const kit::vehicle::VehicleController* car = playerVehicle.Get();
    if (car == nullptr) {
        return engine::Vector3::Zero;
    }
    const auto* body = car->gameObject().GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        return engine::Vector3::Zero;
    }
    // World velocity becomes forward speed in z and sideways speed in x, the form DriftAngle
    // expects.
    return car->transform().InverseTransformDirection(body->velocity());
}

CarFPSAdditional* CarFPSCamera::CameraTarget::HoodCamera() {
    const kit::vehicle::VehicleController* car = playerVehicle.Get();
    if (car == nullptr) {
        return nullptr;
    }
    if (!_hoodCamera) {
        _hoodCamera = car->gameObject().GetComponentInChildren<CarFPSAdditional>(true);
    }
    return _hoodCamera.Get();
}

// ---- The rig ----

engine::Event<engine::GameObject&>& CarFPSCamera::OnCameraSpawned(engine::Engine& engine) {
    return engine.services().Get<SpawnedRigs>().spawned;
}

void CarFPSCamera::Awake() {
    actualCamera = gameObject().GetComponentInChildren<engine::Camera>(true);
    if (pivot) {
        return;
    }
    engine::Transform* found = transform().Find("Pivot");
    engine::GameObject* made =
        found != nullptr ? &found->gameObject() : engine().CreateObject("Pivot", &transform());
    // A pivot that was found goes through the same steps as a new one, so both start at the rig's
    // origin without a turn.
    made->transform().SetParent(&transform(), false);
    made->transform().SetLocalPosition(engine::Vector3::Zero);
    made->transform().SetLocalRotation(engine::Quaternion::Identity);
    pivot = made;
    if (engine::Camera* camera = actualCamera.Get()) {
        camera->transform().SetParent(&made->transform(), true);
    }
}

void CarFPSCamera::OnEnable() {
    // The reset comes before the event, so listeners receive a rig that is already at rest.
    ResetCameraVariables();
    OnCameraSpawned(engine()).Invoke(gameObject());
    // The callback holds a Ref and tests it on each hit, so a rig that is gone, disabled or not
    // rendering takes no shake. The returned id lets OnDisable remove exactly this listener.
    collisionListener_ = kit::vehicle::VehicleController::PlayerCollision(engine()).AddListener(
        engine::Ref<engine::Object>(this),
        [self = engine::Ref<CarFPSCamera>(this)](kit::vehicle::VehicleController&,
                                                 const engine::Collision& contact) {
            CarFPSCamera* rig = self.Get();
            if (rig != nullptr && rig->enabled() && rig->isRendering) {
                rig->Collision(contact);
            }
        });
}

void CarFPSCamera::OnDisable() {
    kit::vehicle::VehicleController::PlayerCollision(engine()).RemoveListener(collisionListener_);
    collisionListener_ = 0;
}

void CarFPSCamera::SetTarget(kit::vehicle::VehicleController* player) {
    // Replacing the whole struct also drops the cached mount; setting only the vehicle would leave
    // HoodCamera returning the previous car's mount while that still exists.
    cameraTarget = CameraTarget{};
    cameraTarget.playerVehicle = player;
    ResetCameraMode();
}

void CarFPSCamera::RemoveTarget() {
    transform().SetParent(nullptr, true);
    cameraTarget.playerVehicle = nullptr;
}

void CarFPSCamera::ResetCameraMode() {
    ResetCameraVariables();
    CarFPSAdditional* mount = cameraTarget.HoodCamera();
    if (mount == nullptr) {
        if (cameraTarget.playerVehicle) {
            log().Warning(cameraTarget.playerVehicle->gameObject().name() +
                          " has no cockpit camera mount; the cockpit camera stays where it is");
        }
        return;
    }
    transform().SetParent(&mount->transform(), false);
    transform().SetLocalPosition(engine::Vector3::Zero);
    transform().SetLocalRotation(engine::Quaternion::Identity);
    // FixShake starts a coroutine on the mount, hence the check that the mount is active.
    if (mount->gameObject().activeInHierarchy()) {
        mount->FixShake();
    }
}

// Clears the wanted angles but leaves the smoothed ones, so Update eases the shown view back to
// the centre instead of letting it jump.
void CarFPSCamera::ResetCameraVariables() {
    if (engine::Camera* camera = actualCamera.Get()) {
        camera->transform().SetLocalPosition(engine::Vector3::Zero);
        camera->transform().SetLocalRotation(engine::Quaternion::Identity);
        camera->SetOrthographic(false);
    }
    shakeOffset_ = engine::Vector3::Zero;
    shakeTilt_ = engine::Vector3::Zero;
    shakeLeft_ = 0.0f;
    if (engine::GameObject* holder = pivot.Get()) {
        holder->transform().SetLocalPosition(shakeOffset_);
        holder->transform().SetLocalRotation(engine::Quaternion::Euler(shakeTilt_));
    }
    orbitX_ = 0.0f;
    orbitY_ = 0.0f;
    orbitResetTimer_ = 0.0f;
}

void CarFPSCamera::OnDrag(const engine::PointerEvent& event) {
    // With orbitXSpeed at 100, a drag of 50 pixels adds 50 * 100 / 1000 = 5 degrees.
    orbitX_ += event.delta.x * orbitXSpeed / 1000.0f;
    orbitY_ -= event.delta.y * orbitYSpeed / 1000.0f;
    // Zero here does not skip the return delay: LookAround sets the timer to kReturnDelay when it
    // sees that an angle has changed.
    orbitResetTimer_ = 0.0f;
    changedRotation_ = true;
}

void CarFPSCamera::OnDrag(float x, float y) {
    orbitX_ += x * orbitXSpeed / 10.0f;
    orbitY_ -= y * orbitYSpeed / 10.0f;
    orbitResetTimer_ = 0.0f;
    changedRotation_ = true;
}

// Calls add up until Update applies the sums and clears them, so several calls in one frame all
// count. The values are degrees, without the drag gains.
void CarFPSCamera::MoveCamera(float x, float y) {
    xOrbit_ += x;
    yOrbit_ += y;
}

bool CarFPSCamera::HasCar() const {
    return static_cast<bool>(cameraTarget.playerVehicle);
}

// The input step.
void CarFPSCamera::Update() {
    if (!HasCar()) {
        return;
    }
    orbitX_ += xOrbit_;
    orbitY_ -= yOrbit_;
    // A move along one axis only does not count as the player turning the view.
    if (xOrbit_ != 0.0f && yOrbit_ != 0.0f) {
        changedRotation_ = true;
    }
    // The input methods leave the pitch unlimited; it is limited here, before smoothing, so the
    // shown pitch heads for a value within the range.
    orbitY_ = engine::Mathf::Clamp(orbitY_, minOrbitY, maxOrbitY);
    // Share of the remaining gap closed this frame: at 60 frames per second and a rate of 40 it is
    // about 0.67. The upper limit of 1 keeps a long frame from overshooting.
    const float t = engine::Mathf::Clamp(engine().time().deltaTime() * orbitSmooth, 0.0f, 1.0f);
    orbitX_Smoothed_ += (orbitX_ - orbitX_Smoothed_) * t;
    orbitY_Smoothed_ += (orbitY_ - orbitY_Smoothed_) * t;
    xOrbit_ = 0.0f;
    yOrbit_ = 0.0f;
}

// The orientation step.
void CarFPSCamera::LateUpdate() {
    const kit::vehicle::VehicleController* car = cameraTarget.playerVehicle.Get();
    const float dt = engine().time().deltaTime();
    // A stopped time scale also holds the shake and the return timer where they are.
    if (car == nullptr || !car->gameObject().activeSelf() || engine().time().timeScale() <= 0.0f) {
        return;
    }
    // The car as it is drawn, between its physics steps, so that the view turns with the body
    // the player sees around it.
    engine::Quaternion wanted = car->transform().drawnRotation();
    if (useOrbitInHoodCameraMode) {
        LookAround(dt);
        // Multiplying on the right applies the look-around in the car's own axes, so the view
        // leans with the car.
        wanted = wanted * engine::Quaternion::Euler(orbitY_Smoothed_, orbitX_Smoothed_, 0.0f);
    }
    engine::Transform& self = transform();
    if (const engine::Transform* mount = self.parent()) {
        // Taking out the mount's drawn rotation makes mount times local equal the wanted view,
        // even when the mount is drawn slightly turned against the car.
        self.SetLocalRotation(mount->drawnRotation().Inverse() * wanted);
    } else {
        self.SetRotation(wanted);
    }
    ShowShake(dt);
}

// Any change of angle restarts the delay, including one the drift follow made in the previous
// call. The return to centre comes before the follow because it clears changedRotation_, which
// lets the yaw follow the drift again in the same call.
void CarFPSCamera::LookAround(float dt) {
    if (orbitX_ != oldOrbitX_) {
        oldOrbitX_ = orbitX_;
        orbitResetTimer_ = kReturnDelay;
    }
    if (orbitY_ != oldOrbitY_) {
        oldOrbitY_ = orbitY_;
        orbitResetTimer_ = kReturnDelay;
    }
    if (orbitResetTimer_ > 0.0f) {
        orbitResetTimer_ -= dt;
    }
    // Below kReturnSpeed a turned view stays, however long ago the drag was.
    if (cameraTarget.Speed() >= kReturnSpeed && orbitResetTimer_ <= 0.0f) {
        orbitX_ = 0.0f;
        orbitY_ = 0.0f;
        changedRotation_ = false;
    }
    // While the player's view is kept, driftAngle_ holds its last value, and the follow later
    // resumes from there.
    if (changedRotation_) {
        return;
    }
    // With the default range a drift of -55 becomes -40, while 55 passes unchanged.
    const float target = engine::Mathf::Clamp(
        DriftAngle(cameraTarget.Velocity(), cameraTarget.Speed(), minSpeedForWork), maxLeftRotation,
        maxRightRotation);
    // Sizes are compared without sign: going from 30 to 10 uses rotationSpeedBack, going from 10
    // to 30 or to -30 uses rotationSpeed.
    const float smoothTime =
        std::fabs(driftAngle_) - std::fabs(target) > 0.0f ? rotationSpeedBack : rotationSpeed;
    driftAngle_ = engine::Mathf::SmoothDamp(driftAngle_, target, driftAngleVelocity_, smoothTime,
                                            kMaxDriftRate, dt);
    orbitX_ = driftAngle_;
}

float CarFPSCamera::DriftAngle(const engine::Vector3& v, float speedKmh, float minSpeed) {
    // The negated form also returns 0 for a NaN velocity, since comparisons with NaN are false.
    if (!(v.z > 0.0f && v.x * v.x + v.y * v.y + v.z * v.z > kCrawl && speedKmh >= minSpeed)) {
        return 0.0f;
    }
    const float horizontal = std::sqrt(v.z * v.z + v.x * v.x);
    if (horizontal < 1e-15f) {
        return 0.0f;
    }
    // For x = 3 and z = 4 the horizontal speed is 5 and acos(0.8) is about 36.9 degrees; x = -3
    // gives -36.9.
    const float angle =
        std::acos(engine::Mathf::Clamp(v.z / horizontal, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    return v.x < 0.0f ? -angle : angle;
}

void CarFPSCamera::Collision(const engine::Collision& contact) {
    if (contact.contacts.empty()) {
        return;
    }
    const engine::Vector3 n = contact.contacts.front().normal;
    const engine::Vector3 up = transform().up();
    // The factor is 0 for a normal along the rig's up axis and 1 for one at right angles to it, so
    // a flat landing gives no shake and a side hit counts in full.
    const engine::Vector3 w =
        contact.relativeVelocity * (1.0f - std::fabs(engine::Vector3::Dot(up, n)));
    const float length = w.Magnitude();
    const engine::Vector3 direction = length > 1e-5f ? w / length : engine::Vector3::Zero;
    // This is the part of w along the normal: a scrape at 10 with a cosine of 0.2 gives 2 and is
    // ignored. A zero w ends here too.
    if (length * std::fabs(engine::Vector3::Dot(n, direction)) < 5.0f) {
        return;
    }
    // If w is 15 along the rig's x axis, e.x is 0.5: the stored offset moves by -2.5 and the z
    // tilt becomes -5. The offset adds to what is left of earlier hits, while the tilt replaces
    // it.
    const engine::Vector3 e = transform().InverseTransformDirection(w) / 30.0f;
    shakeOffset_ = shakeOffset_ - e * 5.0f;
    shakeTilt_ = {-10.0f * e.z, -10.0f * e.y, -10.0f * e.x};
    shakeLeft_ = kShakeSeconds;
}

// The stored offset and tilt, limited to a jolt, die away linearly over the shake's time;
// afterwards the pivot is back at rest and the stored shake is spent.
void CarFPSCamera::ShowShake(float dt) {
    engine::GameObject* holder = pivot.Get();
    if (holder == nullptr || shakeLeft_ <= 0.0f) {
        return;
    }
    // The maximum makes the last step land exactly on 0, which the equality test needs; that frame
    // then writes a zero pose to the pivot.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    if (shakeLeft_ == 0.0f) {
        shakeOffset_ = engine::Vector3::Zero;
        shakeTilt_ = engine::Vector3::Zero;
    }
    const float k = shakeLeft_ / kShakeSeconds;
    engine::Vector3 offset = shakeOffset_;
    // Scaling the whole vector keeps the jolt's direction. The limit comes before the fade, so
    // with 0.2 s left a long offset shows as 0.1 * 0.5 = 0.05.
    if (const float length = offset.Magnitude(); length > kMaxShownOffset) {
        offset = offset * (kMaxShownOffset / length);
    }
    holder->transform().SetLocalPosition(offset * k);
    holder->transform().SetLocalRotation(engine::Quaternion::Euler(
        Clamped(shakeTilt_.x, kMaxShownTilt) * k, Clamped(shakeTilt_.y, kMaxShownTilt) * k,
        Clamped(shakeTilt_.z, kMaxShownTilt) * k));
}

} // namespace game
