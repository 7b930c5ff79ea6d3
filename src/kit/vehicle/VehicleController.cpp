#include "kit/vehicle/VehicleController.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"
#include "engine/runtime/Time.h"
#include "kit/vehicle/VehicleData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kit::vehicle {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Deg2Rad;
using engine::Mathf::Rad2Deg;

namespace {

// ε of the slip ratio and angle (m/s): keeps both finite at standstill.
constexpr float kSlipEpsilon = 0.01f;
// Gauss-Seidel passes over the wheels per sub-step: the four contacts share one body.
constexpr int kSolverPasses = 2;
// Angular impulse used to measure the body's inverse inertia (N·m·s); large enough to stand
// well clear of float noise, and undone before the step ends.
constexpr float kProbeImpulse = 100.0f;
constexpr float kKmhPerMetrePerSecond = 3.6f;
// How long the brake must be held at standstill before reverse is selected (and throttle to
// go back to first), seconds.
constexpr float kReverseDelay = 0.3f;
constexpr float kReverseSpeed = 0.5f;
// ABS leaves the wheels alone below this speed, so that the car comes to a full stop.
constexpr float kAbsMinSpeed = 2.0f;
// Traction control reads slip over at least this speed (m/s), so that it does not cut the
// engine for millimetre-per-second slips while pulling away.
constexpr float kTcsMinSpeed = 1.5f;
// Friction of the default physics material: a road made with it grips as the tyre says.
constexpr float kReferenceFriction = 0.6f;
// Rays reach this much past the wheel's lowest point.
constexpr float kRaySlack = 0.05f;
// Non-finite values are logged at most this often per car (seconds).
constexpr float kNonFiniteLogInterval = 1.0f;

// A 3x3 matrix by columns.
struct Matrix3 {
    Vector3 c0;
    Vector3 c1;
    Vector3 c2;
    Vector3 operator*(const Vector3& v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
};

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Up as gravity sees it (the y axis without gravity).
Vector3 WorldUp(const Vector3& gravity) {
    return gravity.SqrMagnitude() > 1e-6f ? (-gravity).Normalized() : Vector3::Up;
}

// One engine's player cars, the one enabled last at the back, and the active one's contacts.
struct PlayerCarList {
    std::vector<Ref<VehicleController>> cars;
    engine::Event<VehicleController&, const engine::Collision&> collision;
};

std::vector<Ref<VehicleController>>& PlayerCars(engine::Engine& engine) {
    return engine.services().Get<PlayerCarList>().cars;
}

void RemovePlayerCar(engine::Engine& engine, const VehicleController* car) {
    auto& cars = PlayerCars(engine);
    std::erase_if(cars, [car](const Ref<VehicleController>& ref) {
        return ref.Get() == nullptr || ref.Get() == car;
    });
}

} // namespace

std::optional<HandlingPreset> HandlingPresetFromId(int id) {
    switch (id) {
    case 0:
        return HandlingPreset::Assisted;
    case 1:
        return HandlingPreset::Raw;
    default:
        return std::nullopt;
    }
}

// The chassis as the wheel loop sees it during one physics step: its velocities change with
// every impulse, its pose stays as the step found it.
struct VehicleController::Body {
    Vector3 position;
    Quaternion rotation;
    Vector3 up;
    Vector3 forward;
    Vector3 right;
    Vector3 com;
    Vector3 v;
    Vector3 w;
    float invMass = 0.0f;
    Matrix3 invInertia;
    Vector3 gravity;
    bool useGravity = true;

    Vector3 PointVelocity(const Vector3& point) const { return v + Vector3::Cross(w, point - com); }
    void ApplyImpulse(const Vector3& impulse, const Vector3& point) {
        v += impulse * invMass;
        w += invInertia * Vector3::Cross(point - com, impulse);
    }
    // Mass the body shows to an impulse along `direction` at `point`.
    float EffectiveMass(const Vector3& point, const Vector3& direction) const {
        const Vector3 arm = Vector3::Cross(point - com, direction);
        const float inverse = invMass + Vector3::Dot(arm, invInertia * arm);
        return inverse > 1e-9f ? 1.0f / inverse : 0.0f;
    }
};

struct VehicleController::Wheel {
    // ---- Configuration ----
    Ref<Transform> mount;
    Ref<Transform> visual;
    bool steer = false;
    bool drive = false;
    bool handbrake = false;
    bool turnMount = false;
    bool rear = false;
    float side = 1.0f;  // +1 right, -1 left
    Vector3 mountLocal; // wheel centre at rest, chassis frame
    float radius = 0.33f;
    float camber = 0.0f;
    float staticLoad = 3000.0f;
    float springSlack = 0.0f; // compression at which the spring starts to push
    float maxForce = 75000.0f;
    float driveShare = 0.0f;
    float brakeShare = 0.0f;  // brake torque at full pedal, N·m
    float leverToRear = 2.6f; // for Ackermann
    int partner = -1;         // the other wheel of its axle
    Quaternion visualBase;    // the model's rest rotation in the chassis frame
    Quaternion mountBase;     // the mount's, likewise
    TyreModel tyre;

    // ---- This physics step ----
    bool hit = false;
    float compression = 0.0f; // predicted within the step; > 0 touching
    float rate = 0.0f;        // compression speed, m/s
    Vector3 axis;
    Vector3 point;
    Vector3 normal;
    Ref<engine::Rigidbody> ground;
    Vector3 groundVelocity;
    bool grip = false;
    float surfaceGrip = 1.0f;
    Vector3 heading;
    Vector3 lateral;
    float massLong = 0.0f;
    float massLat = 0.0f;
    float steerAngle = 0.0f;
    Vector3 reaction; // impulse given to the chassis at the contact, for the ground's body

    // ---- This sub-step ----
    bool solving = false;
    float load = 0.0f;
    float inertia = 1.0f;
    float driveTorque = 0.0f;
    float brakeTorque = 0.0f;
    float boundLong = 0.0f;
    float boundLat = 0.0f;
    float brakeLo = 0.0f;
    float brakeHi = 0.0f;
    float brakeTarget = 0.0f;
    float accLong = 0.0f;
    float accLat = 0.0f;
    float accBrake = 0.0f;

    // ---- State ----
    float omega = 0.0f;
    float spin = 0.0f;
    float tcs = 1.0f;
    float sumLong = 0.0f;
    float sumLat = 0.0f;
    float sumForce = 0.0f;
    WheelState state;
};

VehicleController::VehicleController() = default;

// The player-car list holds checked handles, which read as null once this car is gone.
VehicleController::~VehicleController() = default;

int VehicleController::wheelCount() const {
    return static_cast<int>(wheels_.size());
}

const WheelState& VehicleController::wheel(int index) const {
    if (index < 0 || index >= wheelCount()) {
        static const WheelState kNone;
        log().Error("VehicleController.wheel: index " + std::to_string(index) +
                    " is out of range (the car has " + std::to_string(wheelCount()) + " wheels)");
        return kNone;
    }
    return wheels_[static_cast<std::size_t>(index)].state;
}

bool VehicleController::grounded() const {
    return std::any_of(wheels_.begin(), wheels_.end(),
                       [](const Wheel& w) { return w.state.grounded; });
}

void VehicleController::SetInput(const VehicleInput& input) {
    input_ = Sanitized(input);
}

bool VehicleController::SetPresetId(int id) {
    const std::optional<HandlingPreset> preset = HandlingPresetFromId(id);
    if (preset) {
        preset_ = *preset;
    }
    return preset.has_value();
}

void VehicleController::SetFitment(const WheelFitment& front, const WheelFitment& rear) {
    front_ = front;
    rear_ = rear;
    if (configured_) {
        ResolveWheelGeometry();
    }
}

void VehicleController::ResetMotion() {
    for (Wheel& w : wheels_) {
        w.omega = 0.0f;
        w.tcs = 1.0f;
    }
    drivetrain_.Reset();
    steerAngle_ = 0.0f;
    haveSlip_ = false;
    reverseTimer_ = 0.0f;
    wantReverse_ = false;
    if (engine::Rigidbody* body = body_.Get()) {
        body->SetVelocity(Vector3::Zero);
        body->SetAngularVelocity(Vector3::Zero);
    }
}

void VehicleController::SetRoadGrip(float grip) {
    if (!std::isfinite(grip) || grip < 0.0f) {
        log().Error("VehicleController on '" + gameObject().name() + "': road grip " +
                    std::to_string(grip) + " is no grip; it stays " + std::to_string(roadGrip_));
        return;
    }
    roadGrip_ = std::min(grip, 2.0f);
}

// ---------------------------------------------------------------------------------------------
// The active player car

VehicleController* VehicleController::Active(engine::Engine& engine) {
    auto& cars = PlayerCars(engine);
    std::erase_if(cars, [](const Ref<VehicleController>& ref) { return ref.Get() == nullptr; });
    return cars.empty() ? nullptr : cars.back().Get();
}

void VehicleController::MakeActive() {
    if (!isActiveAndEnabled()) {
        return;
    }
    RemovePlayerCar(engine(), this);
    PlayerCars(engine()).emplace_back(this);
}

engine::Event<VehicleController&, const engine::Collision&>&
VehicleController::PlayerCollision(engine::Engine& engine) {
    return engine.services().Get<PlayerCarList>().collision;
}

void VehicleController::OnEnable() {
    if (playerCar) {
        MakeActive();
    }
}

void VehicleController::OnDisable() {
    RemovePlayerCar(engine(), this);
    bodyContacts_ = 0;
}

void VehicleController::OnCollisionEnter(const engine::Collision& collision) {
    ++bodyContacts_;
    if (Active(engine()) == this) {
        PlayerCollision(engine()).Invoke(*this, collision);
    }
}

void VehicleController::OnCollisionExit(const engine::Collision&) {
    bodyContacts_ = std::max(0, bodyContacts_ - 1);
}

// ---------------------------------------------------------------------------------------------
// Set-up

void VehicleController::Start() {
    Configure();
}

void VehicleController::Configure() {
    body_ = gameObject().GetComponent<engine::Rigidbody>();
    if (!body_) {
        log().Error("VehicleController on '" + gameObject().name() +
                    "' needs a Rigidbody on the same object; the car will not drive");
        return;
    }
    // A car is watched from close by, at the display's rate and not the physics': it is drawn
    // between its steps.
    body_->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    Transform& car = transform();
    wheels_.clear();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const WheelSetup& ws = wheels[i];
        Transform* mount = ws.mount.Get();
        if (mount == nullptr && !ws.mountName.empty()) {
            mount = car.Find(ws.mountName);
        }
        if (mount == nullptr) {
            log().Error("VehicleController on '" + gameObject().name() + "': wheel " +
                        std::to_string(i) + " has no mount ('" + ws.mountName +
                        "'); it is left out");
            continue;
        }
        Transform* visual = ws.visual.Get();
        if (visual == nullptr && !ws.visualName.empty()) {
            visual = car.Find(ws.visualName);
            if (visual == nullptr) {
                log().Warning("VehicleController on '" + gameObject().name() + "': wheel " +
                              std::to_string(i) + " has no model '" + ws.visualName + "'");
            }
        }
        if (visual != nullptr && (visual == mount || mount->IsChildOf(*visual) || visual == &car ||
                                  car.IsChildOf(*visual))) {
            // Moving it would move the mount (or the car) and feed back into the wheel.
            log().Warning("VehicleController on '" + gameObject().name() + "': wheel " +
                          std::to_string(i) + "'s model holds its mount; it is not animated");
            visual = nullptr;
        }
        Wheel w;
        w.mount = mount;
        w.visual = visual;
        w.steer = ws.steer;
        w.drive = ws.drive;
        w.handbrake = ws.handbrake;
        w.turnMount = ws.turnMount;
        if (visual != nullptr) {
            w.visualBase = car.rotation().Inverse() * visual->rotation();
        }
        w.mountBase = car.rotation().Inverse() * mount->rotation();
        wheels_.push_back(std::move(w));
    }
    if (const auto* sheet = gameObject().GetComponent<VehicleData>()) {
        ApplyData(sheet->data);
    }
    drivetrain_ = Drivetrain(setup.engine, setup.gearbox);
    groundedPosition_ = body_->position();
    groundedRotation_ = body_->rotation();
    configured_ = true;
    ResolveWheelGeometry();
}

void VehicleController::ApplyData(const CarData& data) {
    if (const std::optional<std::string> field = InvalidField(data)) {
        log().Error("VehicleController on '" + gameObject().name() + "': its data sheet's " +
                    *field + " cannot make a car; it drives on its own setup");
        return;
    }
    const float radius = setup.wheel.radius;
    setup = MakeSetup(data, setup);
    setup.wheel.radius = radius;
    for (Wheel& w : wheels_) {
        const bool front = w.steer && !w.handbrake;
        w.drive =
            data.drive == DriveLayout::AllWheel || (front == (data.drive == DriveLayout::Front));
    }
    // The sheet's centre of mass is measured from the ground under the middle of the wheelbase;
    // the body's is in its own frame, whose origin may sit anywhere.
    const Transform& car = transform();
    const Quaternion toLocal = car.rotation().Inverse();
    float lowest = wheels_.empty() ? 0.0f : 1e9f;
    float frontZ = 0.0f;
    float rearZ = 0.0f;
    int fronts = 0;
    int rears = 0;
    for (const Wheel& w : wheels_) {
        const Vector3 local = toLocal * (w.mount->position() - car.position());
        lowest = std::min(lowest, local.y - radius);
        const bool front = w.steer && !w.handbrake;
        (front ? frontZ : rearZ) += local.z;
        ++(front ? fronts : rears);
    }
    const float middle =
        fronts > 0 && rears > 0
            ? 0.5f * (frontZ / static_cast<float>(fronts) + rearZ / static_cast<float>(rears))
            : 0.0f;
    engine::Rigidbody& body = *body_;
    body.SetMass(data.mass);
    body.SetCenterOfMass({0.0f, lowest + data.comHeight, middle + data.comAhead});
}

void VehicleController::ResolveWheelGeometry() {
    engine::Rigidbody* body = body_.Get();
    if (body == nullptr) {
        return;
    }
    const Transform& car = transform();
    const Vector3 com = body->centerOfMass();
    // The chassis frame without scale, as the body's centre of mass is given.
    const Quaternion toLocal = car.rotation().Inverse();
    const Vector3 carPosition = car.position();

    // Axles: the handbrake marks the rear, steering the front, else the side of the centre of
    // mass the mount is on.
    for (Wheel& w : wheels_) {
        const Vector3 raw = toLocal * (w.mount->position() - carPosition);
        w.rear = w.handbrake || (!w.steer && raw.z < com.z);
        const WheelFitment& fit = w.rear ? rear_ : front_;
        Vector3 local = w.mount->localPosition();
        if (fit.rideHeight && std::isfinite(*fit.rideHeight)) {
            local.y = *fit.rideHeight;
        }
        if (fit.offset && std::isfinite(*fit.offset)) {
            local.x = (local.x < 0.0f ? -1.0f : 1.0f) * std::fabs(*fit.offset);
        }
        const Transform* parent = w.mount->parent();
        const Vector3 world = parent != nullptr ? parent->TransformPoint(local) : local;
        w.mountLocal = toLocal * (world - carPosition);
        w.side = w.mountLocal.x < com.x ? -1.0f : 1.0f;
        const float size = std::isfinite(fit.size) ? std::clamp(fit.size, 0.2f, 5.0f) : 1.0f;
        w.radius = std::max(0.05f, setup.wheel.radius * size);
        w.camber = std::isfinite(fit.camber) ? Clamp(fit.camber, -45.0f, 45.0f) : 0.0f;
    }

    // Static loads from the lever of the centre of mass over the axles and across each axle.
    const float weight = body->mass() * engine().physics().gravity().Magnitude();
    float frontZ = 0.0f;
    float rearZ = 0.0f;
    int frontCount = 0;
    int rearCount = 0;
    for (const Wheel& w : wheels_) {
        (w.rear ? rearZ : frontZ) += w.mountLocal.z;
        ++(w.rear ? rearCount : frontCount);
    }
    const bool twoAxles = frontCount > 0 && rearCount > 0;
    frontZ = frontCount > 0 ? frontZ / static_cast<float>(frontCount) : 0.0f;
    rearZ = rearCount > 0 ? rearZ / static_cast<float>(rearCount) : 0.0f;
    float frontShare = 0.5f;
    if (twoAxles && std::fabs(frontZ - rearZ) > 1e-3f) {
        frontShare = std::clamp((com.z - rearZ) / (frontZ - rearZ), 0.05f, 0.95f);
    }
    wheelbase_ = twoAxles ? std::max(0.5f, std::fabs(frontZ - rearZ)) : 2.6f;

    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& w = wheels_[i];
        w.partner = -1;
        float best = 1e9f;
        for (std::size_t j = 0; j < wheels_.size(); ++j) {
            const Wheel& o = wheels_[j];
            const float dz = std::fabs(o.mountLocal.z - w.mountLocal.z);
            if (j != i && o.rear == w.rear && o.side != w.side && dz < best) {
                best = dz;
                w.partner = static_cast<int>(j);
            }
        }
    }
    int drivenFront = 0;
    int drivenRear = 0;
    for (const Wheel& w : wheels_) {
        if (w.drive) {
            ++(w.rear ? drivenRear : drivenFront);
        }
    }
    const float frontDrive = drivenFront > 0 && drivenRear > 0
                                 ? Clamp(setup.frontDriveShare, 0.0f, 1.0f)
                             : drivenFront > 0 ? 1.0f
                                               : 0.0f;
    const auto& s = setup.suspension;
    for (Wheel& w : wheels_) {
        const int axleCount = w.rear ? rearCount : frontCount;
        float share = 1.0f / static_cast<float>(wheels_.size());
        if (twoAxles) {
            share = (w.rear ? 1.0f - frontShare : frontShare) / static_cast<float>(axleCount);
            if (w.partner >= 0 && axleCount == 2) {
                const Wheel& o = wheels_[static_cast<std::size_t>(w.partner)];
                const float span = o.mountLocal.x - w.mountLocal.x;
                if (std::fabs(span) > 1e-3f) {
                    share = (w.rear ? 1.0f - frontShare : frontShare) *
                            std::clamp((o.mountLocal.x - com.x) / span, 0.05f, 0.95f);
                }
            }
        }
        w.staticLoad = std::max(1.0f, share * weight);
        w.springSlack = s.droopTravel - w.staticLoad / std::max(s.stiffness, 1.0f);
        w.maxForce = std::max(1.0f, s.maxForceFactor) * w.staticLoad;
        TyreSetup tyre = setup.tyre;
        if (tyre.nominalLoad <= 0.0f) {
            tyre.nominalLoad = w.staticLoad;
        }
        w.tyre = TyreModel(tyre);
        w.driveShare = !w.drive ? 0.0f
                       : w.rear ? (1.0f - frontDrive) / static_cast<float>(drivenRear)
                                : frontDrive / static_cast<float>(drivenFront);
        w.brakeShare =
            Brakes(setup.brakes)
                .WheelShare(w.rear, twoAxles, axleCount, static_cast<int>(wheels_.size()));
        w.leverToRear = twoAxles ? std::fabs(w.mountLocal.z - rearZ) : wheelbase_;
        w.state.radius = w.radius;
        w.state.camber = w.camber;
    }
}

// ---------------------------------------------------------------------------------------------
// The physics step

float VehicleController::Finite(float value, const char* what) {
    if (std::isfinite(value)) {
        return value;
    }
    ++nonFiniteCount_;
    const float now = engine().time().time();
    if (now - lastNonFiniteLog_ >= kNonFiniteLogInterval) {
        lastNonFiniteLog_ = now;
        log().Warning("VehicleController on '" + gameObject().name() + "': a non-finite " + what +
                      " was zeroed (" + std::to_string(nonFiniteCount_) + " so far)");
    }
    return 0.0f;
}

Vector3 VehicleController::Finite(const Vector3& value, const char* what) {
    if (IsFinite(value)) {
        return value;
    }
    Finite(std::nanf(""), what);
    return Vector3::Zero;
}

void VehicleController::FixedUpdate() {
    engine::Rigidbody* rb = body_.Get();
    const float dt = engine().time().deltaTime();
    if (!configured_ || rb == nullptr || rb->isKinematic() || !rb->isActiveAndEnabled() ||
        !(dt > 0.0f)) {
        return;
    }
    // A resting car must keep feeling its wheels: a sleeping body would ignore them.
    rb->WakeUp();
    RecoverIfLost(*rb);

    Body b;
    b.position = rb->position();
    b.rotation = rb->rotation();
    b.up = b.rotation * Vector3::Up;
    b.forward = b.rotation * Vector3::Forward;
    b.right = b.rotation * Vector3::Right;
    b.com = rb->worldCenterOfMass();
    b.v = rb->velocity();
    b.w = rb->angularVelocity();
    b.invMass = 1.0f / rb->mass();
    b.gravity = engine().physics().gravity();
    b.useGravity = rb->useGravity();
    // The body does not publish its inertia; three probe impulses read its inverse in world
    // axes (the effective masses of the contacts depend on it, and with them the promise that
    // no tyre impulse overshoots). The body's spin is set from `b.w` at the end of the step.
    rb->SetAngularVelocity(b.w);
    Vector3 before = rb->angularVelocity();
    const Vector3 axes[3] = {Vector3::Right, Vector3::Up, Vector3::Forward};
    Vector3 columns[3];
    for (int i = 0; i < 3; ++i) {
        rb->AddTorque(axes[i] * kProbeImpulse, engine::ForceMode::Impulse);
        const Vector3 after = rb->angularVelocity();
        columns[i] = Finite((after - before) / kProbeImpulse, "inertia");
        before = after;
    }
    b.invInertia = {columns[0], columns[1], columns[2]};

    // The parts read their setup afresh each step, so that a change to `setup` takes at once.
    suspension_ = Suspension(setup.suspension);
    differential_ = Differential(setup.diffLock, setup.diffMaxTorque);
    brakes_ = Brakes(setup.brakes);
    aids_ = DriverAids(setup.assists);

    forwardSpeed_ = Vector3::Dot(b.v, b.forward);
    UpdatePedals(dt);
    UpdateSteering(dt, b);
    SenseGround(b, dt);

    float meanSpin = 0.0f;
    float rollingSpin = 0.0f;
    for (const Wheel& w : wheels_) {
        meanSpin += w.driveShare * w.omega;
        rollingSpin += w.driveShare * forwardSpeed_ / w.radius;
    }
    drivetrain_.UpdateGear(dt, meanSpin, rollingSpin, driveThrottle_, wantReverse_, forwardSpeed_);

    for (Wheel& w : wheels_) {
        w.sumLong = w.sumLat = w.sumForce = 0.0f;
        w.reaction = Vector3::Zero;
    }
    const float subStep = setup.subStep > 1e-4f ? setup.subStep : 0.002f;
    const int count = std::clamp(static_cast<int>(std::ceil(dt / subStep - 1e-3f)), 1, 64);
    const float h = dt / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        SubStep(b, h);
    }
    ApplyStepAssists(b, dt);

    b.v = Finite(b.v, "body velocity");
    b.w = Finite(b.w, "body spin");
    // The world adds gravity over the step itself; the sub-steps already did.
    rb->SetVelocity(b.useGravity ? b.v - b.gravity * dt : b.v);
    rb->SetAngularVelocity(b.w);
    for (Wheel& w : wheels_) {
        engine::Rigidbody* ground = w.ground.Get();
        if (ground != nullptr && ground != rb && !ground->isKinematic() &&
            w.reaction != Vector3::Zero) {
            ground->AddForceAtPosition(-w.reaction, w.point, engine::ForceMode::Impulse);
        }
    }

    forwardSpeed_ = Vector3::Dot(b.v, b.forward);
    speedKmh_ = b.v.Magnitude() * kKmhPerMetrePerSecond;
    // The wheels are reported where the body will be once the world has stepped.
    const Vector3 position = b.position + b.v * dt;
    const float turn = b.w.Magnitude() * dt * Rad2Deg;
    const Quaternion rotation =
        turn > 1e-6f ? (Quaternion::AngleAxis(turn, b.w) * b.rotation).Normalized() : b.rotation;
    const auto& s = setup.suspension;
    const float topOfTravel = s.bumpTravel + s.rayStartMargin;
    for (Wheel& w : wheels_) {
        WheelState& st = w.state;
        st.grounded = w.hit && w.compression > 0.0f;
        st.grip = st.grounded && w.grip;
        st.compression = st.grounded ? w.compression : 0.0f;
        st.suspensionForce = w.sumForce / static_cast<float>(count);
        st.longitudinalForce = w.sumLong / dt;
        st.lateralForce = w.sumLat / dt;
        st.angularVelocity = w.omega;
        w.spin = engine::Mathf::Repeat(w.spin + w.omega * dt * Rad2Deg, 360.0f);
        st.spinAngle = w.spin;
        st.steerAngle = w.steerAngle;
        const float travel = std::clamp(w.compression, 0.0f, s.droopTravel + s.bumpTravel);
        const Vector3 anchor = w.mountLocal + Vector3::Up * topOfTravel;
        st.center =
            position + rotation * (anchor - Vector3::Up * (topOfTravel + s.droopTravel - travel));
        st.contactPoint = st.grounded ? w.point : st.center - rotation * Vector3::Up * w.radius;
        st.contactNormal = st.grounded ? w.normal : rotation * Vector3::Up;
        if (!st.grounded) {
            st.slipRatio = st.slipAngle = st.combinedSlip = st.slipSpeed = 0.0f;
        }
    }
    if (!wheels_.empty() && std::all_of(wheels_.begin(), wheels_.end(),
                                        [](const Wheel& w) { return w.state.grounded; })) {
        groundedPosition_ = b.position;
        groundedRotation_ = b.rotation;
    }
}

void VehicleController::RecoverIfLost(engine::Rigidbody& rb) {
    const Vector3 position = rb.position();
    const bool finite = IsFinite(position) && IsFinite(rb.rotation()) && IsFinite(rb.velocity()) &&
                        IsFinite(rb.angularVelocity());
    const Vector3 up = WorldUp(engine().physics().gravity());
    if (finite && Vector3::Dot(groundedPosition_ - position, up) <= kFallLimit) {
        return;
    }
    if (recoveryCount_++ == 0) {
        log().Warning("VehicleController on '" + gameObject().name() + "': " +
                      (finite ? "it fell out of the world"
                              : "its body's pose or velocity is not a finite number") +
                      "; it is put back where it last stood on its wheels");
    }
    rb.SetPosition(groundedPosition_);
    rb.SetRotation(groundedRotation_);
    ResetMotion();
}

void VehicleController::UpdatePedals(float dt) {
    const float throttle = input_.throttle;
    const float brake = input_.brake;
    const float v = forwardSpeed_;
    const bool inReverse = drivetrain_.gear() == -1;
    // The brake held at standstill asks for reverse; in reverse the pedals swap roles, and the
    // throttle held at standstill asks for first again. With the handbrake up the driver is
    // parking: the gear stays.
    const bool asking =
        !input_.handbrake && (inReverse ? (throttle > 0.1f && brake < 0.05f && v > -kReverseSpeed)
                                        : (brake > 0.1f && throttle < 0.05f && v < kReverseSpeed));
    reverseTimer_ = asking ? reverseTimer_ + dt : 0.0f;
    wantReverse_ = inReverse != (reverseTimer_ >= kReverseDelay);
    driveThrottle_ = inReverse ? brake : throttle;
    brakePedal_ = inReverse ? throttle : brake;
    if (wantReverse_ != inReverse) {
        // Waiting for the gearbox: no drive meanwhile.
        driveThrottle_ = 0.0f;
    }
    holding_ =
        driveThrottle_ < 0.02f && brakePedal_ < 0.02f && std::fabs(v) < setup.brakes.holdSpeed;
}

float VehicleController::SteeringLock(float speed, float slipDegrees) const {
    return Steering(setup.steering).Lock(speed, slipDegrees);
}

float VehicleController::slipAngle() const {
    const engine::Rigidbody* body = body_.Get();
    if (body == nullptr) {
        return 0.0f;
    }
    const Transform& car = transform();
    const Vector3 v = body->velocity();
    const float along = Vector3::Dot(v, car.forward());
    if (std::fabs(along) < 1.0f) {
        return 0.0f;
    }
    return std::atan2(Vector3::Dot(v, car.right()), std::fabs(along)) * Rad2Deg;
}

void VehicleController::UpdateSteering(float dt, const Body& b) {
    const auto& st = setup.steering;
    const Steering steering(st);
    const float speed = std::fabs(forwardSpeed_);
    // Where the body is going relative to its heading (positive: sliding to the right).
    const float along = Vector3::Dot(b.v, b.forward);
    const float beta =
        along > 1.0f ? std::atan2(Vector3::Dot(b.v, b.right), along) * Rad2Deg : 0.0f;
    // The lock narrows with speed so that the stick's travel maps onto the grip a car has at
    // speed, and opens with the slip, up to the full lock.
    float target = input_.steer * steering.Lock(speed, beta);
    // The steering's give: the front tyres' side force turns the wheels back toward where they
    // roll, by `compliance` degrees per unit of that force over the front axle's weight.
    float side = 0.0f;
    float weight = 0.0f;
    for (const Wheel& w : wheels_) {
        if (w.steer) {
            side += w.state.grounded ? w.state.lateralForce : 0.0f;
            weight += w.staticLoad;
        }
    }
    const float give = steering.Give(side, weight);
    const auto& assists = setup.assists;
    const bool assisted = preset_ == HandlingPreset::Assisted;
    if (assisted && assists.counterSteer > 0.0f && speed > assists.steeringLimitFromSpeed) {
        // Turns the wheels toward where the car is going, as a driver catching a slide would.
        const float blend = engine::Mathf::InverseLerp(assists.steeringLimitFromSpeed,
                                                       assists.steeringLimitFullSpeed, speed);
        target = Clamp(target + assists.counterSteer * beta * blend, -st.maxAngle, st.maxAngle);
    }

    if (assisted && assists.steeringLimit && speed > assists.steeringLimitFromSpeed) {
        // Where the front axle is actually going: past the tyre's ideal slip angle from there
        // more lock only scrubs speed.
        Vector3 front;
        int count = 0;
        for (const Wheel& w : wheels_) {
            if (w.steer) {
                front += b.position + b.rotation * w.mountLocal;
                ++count;
            }
        }
        if (count > 0) {
            const Vector3 velocity = b.PointVelocity(front / static_cast<float>(count));
            const float frontAlong = Vector3::Dot(velocity, b.forward);
            if (frontAlong > 1.0f) {
                const float frontBeta =
                    std::atan2(Vector3::Dot(velocity, b.right), frontAlong) * Rad2Deg;
                const float ideal = setup.tyre.peakSlipAngle * Rad2Deg;
                // The limit holds for the wheels, which the give turns back from the rack.
                const float limited =
                    Clamp(target, frontBeta - ideal + give, frontBeta + ideal + give);
                const float blend = engine::Mathf::InverseLerp(
                    assists.steeringLimitFromSpeed, assists.steeringLimitFullSpeed, speed);
                target = Clamp(target + (limited - target) * blend, -st.maxAngle, st.maxAngle);
            }
        }
    }
    // The rack moves from centre to the lock of the moment in `lockTime`: a flick of the stick
    // turns the wheels as far at speed as at a standstill, and as quickly, but no faster.
    steerAngle_ = engine::Mathf::MoveTowards(steerAngle_, target, steering.Rate(speed, beta) * dt);

    const float delta = (steerAngle_ - give) * Deg2Rad;
    for (Wheel& w : wheels_) {
        w.steerAngle =
            w.steer ? steering.WheelAngle(delta, w.leverToRear, w.mountLocal.x) * Rad2Deg : 0.0f;
    }
}

void VehicleController::SenseGround(const Body& b, float dt) {
    engine::Rigidbody* own = body_.Get();
    const auto& s = setup.suspension;
    const float topOfTravel = s.bumpTravel + s.rayStartMargin;
    const float droopLength = topOfTravel + s.droopTravel;
    const float cosMaxSlope = std::cos(Clamp(setup.maxGripSlope, 0.0f, 90.0f) * Deg2Rad);
    const Vector3 worldUp = WorldUp(b.gravity);
    const engine::PhysicsWorld& physics = engine().physics();
    for (Wheel& w : wheels_) {
        w.axis = b.up;
        const Vector3 anchor = b.position + b.rotation * (w.mountLocal + Vector3::Up * topOfTravel);
        // Reach as far as the wheel can travel toward the ground during this step, so that a
        // fast landing is met within the step instead of deep in the bump travel.
        const float approach = std::max(0.0f, -Vector3::Dot(b.PointVelocity(anchor), b.up));
        const float length = droopLength + w.radius + approach * dt + kRaySlack;
        engine::RaycastHit hit;
        bool found = physics.Raycast(anchor, -b.up, hit, length, groundLayers,
                                     engine::QueryTriggerInteraction::Ignore);
        if (found && hit.rigidbody == own) {
            // The ray met the car's own body: take the nearest hit that is not the car.
            found = false;
            for (const engine::RaycastHit& other :
                 physics.RaycastAll(anchor, -b.up, length, groundLayers,
                                    engine::QueryTriggerInteraction::Ignore)) {
                if (other.rigidbody != own) {
                    hit = other;
                    found = true;
                    break;
                }
            }
        }
        w.hit = found;
        w.rate = 0.0f;
        if (!found) {
            w.compression = -1.0f;
            w.ground.Reset();
            w.grip = false;
            continue;
        }
        w.compression = droopLength - (hit.distance - w.radius);
        w.point = hit.point;
        w.normal = hit.normal;
        w.ground = hit.rigidbody;
        w.groundVelocity =
            hit.rigidbody != nullptr ? hit.rigidbody->GetPointVelocity(hit.point) : Vector3::Zero;
        w.grip = Vector3::Dot(hit.normal, worldUp) >= cosMaxSlope - 1e-4f;
        w.surfaceGrip =
            roadGrip_ *
            (hit.collider != nullptr
                 ? Clamp(hit.collider->material().friction / kReferenceFriction, 0.0f, 2.0f)
                 : 1.0f);
        const Vector3 heading =
            b.rotation * (Quaternion::AngleAxis(w.steerAngle, Vector3::Up) * Vector3::Forward);
        w.heading = Vector3::ProjectOnPlane(heading, hit.normal).Normalized();
        if (w.heading == Vector3::Zero) {
            w.heading = b.forward;
        }
        w.lateral = Vector3::Cross(hit.normal, w.heading).Normalized();
        w.massLong = b.EffectiveMass(w.point, w.heading);
        w.massLat = b.EffectiveMass(w.point, w.lateral);
    }
}

void VehicleController::SubStep(Body& b, float h) {
    StepSuspension(b, h);
    StepAir(b, h);
    StepDrive(h);
    StepBrakesAndTyres(b, h);
    StepTractionControl(b, h);
    PredictTravel(b, h);
}

void VehicleController::StepSuspension(Body& b, float h) {
    // Spring, damper, end stop and anti-roll bar; it pushes, never pulls.
    for (Wheel& w : wheels_) {
        if (w.hit && w.compression > 0.0f) {
            w.rate = -Vector3::Dot(b.PointVelocity(w.point) - w.groundVelocity, w.axis);
        } else {
            w.rate = 0.0f;
        }
    }
    for (Wheel& w : wheels_) {
        w.load = 0.0f;
        w.solving = false;
        if (!(w.hit && w.compression > 0.0f)) {
            continue;
        }
        Suspension::Wheel spring;
        spring.compression = w.compression;
        spring.rate = w.rate;
        spring.springSlack = w.springSlack;
        spring.rear = w.rear;
        spring.maxForce = w.maxForce;
        if (w.partner >= 0) {
            const Wheel& o = wheels_[static_cast<std::size_t>(w.partner)];
            spring.partnerCompression = o.hit ? std::max(0.0f, o.compression) : 0.0f;
        }
        float force = Finite(suspension_.Force(spring), "suspension force");
        if (!w.grip) {
            // A wheel against a face too steep to stand on (a rail, a kerb's side) pushes only
            // as hard as that face pushes back along the spring: at full force it would climb
            // the face and lever the car over it.
            force *= std::max(0.0f, Vector3::Dot(w.axis, w.normal));
        }
        const Vector3 impulse = w.axis * (force * h);
        b.ApplyImpulse(impulse, w.point);
        w.reaction += impulse;
        w.sumForce += force;
        w.load = force * std::max(0.0f, Vector3::Dot(w.axis, w.normal));
    }
}

void VehicleController::StepAir(Body& b, float h) const {
    // Gravity and air drag, after the springs have read the compression speed (a damper that
    // saw this sub-step's fall would hold the car a little high) and before the tyres, which
    // take out what gravity adds along the road.
    if (b.useGravity) {
        b.v += b.gravity * h;
    }
    const float speed = b.v.Magnitude();
    if (speed > 1e-3f) {
        const float loss = setup.aero.dragCoefficient * speed * speed * b.invMass * h;
        b.v -= b.v * (std::min(loss, speed) / speed);
    }
}

void VehicleController::StepDrive(float h) {
    // Engine and gearbox onto the driven wheels, through a limited-slip differential.
    const bool assisted = preset_ == HandlingPreset::Assisted;
    float meanSpin = 0.0f;
    for (const Wheel& w : wheels_) {
        meanSpin += w.driveShare * w.omega;
    }
    const Drivetrain::Output drive = drivetrain_.Drive(h, meanSpin, driveThrottle_);
    for (Wheel& w : wheels_) {
        w.inertia = std::max(0.05f, setup.wheel.inertia + drive.reflectedInertia * w.driveShare);
        float torque = Finite(drive.wheelTorque * w.driveShare, "drive torque");
        if (assisted && setup.assists.tractionControl && torque * drive.wheelTorque > 0.0f &&
            driveThrottle_ > 0.0f) {
            torque *= w.tcs;
        }
        w.driveTorque = torque;
        w.omega += torque * h / w.inertia;
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& a = wheels_[i];
        if (!a.drive || a.partner < static_cast<int>(i)) {
            continue; // each driven pair once
        }
        Wheel& o = wheels_[static_cast<std::size_t>(a.partner)];
        if (o.drive) {
            differential_.Couple(a.omega, o.omega, a.inertia, o.inertia, h);
        }
    }
}

void VehicleController::StepBrakesAndTyres(Body& b, float h) {
    // Brakes, and the tyres' grip for this sub-step from the slip as it stands; then the tyres
    // and brakes solved together against the body.
    const bool assisted = preset_ == HandlingPreset::Assisted;
    const float pedal = holding_ ? 1.0f : brakePedal_;
    for (Wheel& w : wheels_) {
        const float pedalTorque = w.brakeShare * pedal;
        const bool handbrake = input_.handbrake && w.handbrake;
        const float torque = brakes_.Torque(pedalTorque, handbrake,
                                            setup.wheel.rollingResistance * w.load * w.radius);
        w.brakeTorque = torque;
        if (!(w.load > 0.0f) || !w.grip) {
            // Nothing to push against: the wheel only spins down under its brake.
            w.omega = engine::Mathf::MoveTowards(w.omega, 0.0f, torque * h / w.inertia);
            w.state.slipRatio = w.state.slipAngle = w.state.combinedSlip = 0.0f;
            continue;
        }
        const Vector3 velocity = b.PointVelocity(w.point) - w.groundVelocity;
        const float vx = Vector3::Dot(velocity, w.heading);
        const float vy = Vector3::Dot(velocity, w.lateral);
        const float denom = std::max(std::fabs(vx), kSlipEpsilon);
        const float slipRatio = (w.omega * w.radius - vx) / denom;
        const float slipAngle = -std::atan(vy / denom);
        const TyreForce force = w.tyre.Evaluate(slipRatio, slipAngle, w.load, w.surfaceGrip);
        w.boundLong = std::fabs(Finite(force.longitudinal, "tyre force")) * h;
        w.boundLat = std::fabs(Finite(force.lateral, "tyre force")) * h;
        w.brakeTarget = 0.0f;
        w.brakeLo = -torque * h;
        w.brakeHi = torque * h;
        if (assisted && setup.assists.abs && pedalTorque > 0.0f && !handbrake &&
            std::fabs(vx) > kAbsMinSpeed) {
            // Ideal-slip ABS: the brake may slow the wheel down to the tyre's peak slip, never
            // further, and never spins it up.
            w.brakeTarget = DriverAids::AbsSpin(vx, w.tyre.setup().peakSlipRatio, w.radius);
            (vx > 0.0f ? w.brakeHi : w.brakeLo) = 0.0f;
        }
        w.accLong = w.accLat = w.accBrake = 0.0f;
        w.solving = true;
    }
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        for (Wheel& w : wheels_) {
            if (w.solving) {
                SolveTyre(b, w);
            }
        }
    }
}

void VehicleController::StepTractionControl(const Body& b, float h) {
    // The slip the tyres are left with (the read-outs), and traction control: it trims each
    // driven wheel's torque while that slip stays past the tyre's ideal one.
    const bool assisted = preset_ == HandlingPreset::Assisted;
    for (Wheel& w : wheels_) {
        float slip = 0.0f;
        if (w.solving) {
            const Vector3 velocity = b.PointVelocity(w.point) - w.groundVelocity;
            const float vx = Vector3::Dot(velocity, w.heading);
            const float vy = Vector3::Dot(velocity, w.lateral);
            const float denom = std::max(std::fabs(vx), kSlipEpsilon);
            const float slide = w.omega * w.radius - vx;
            const TyreSetup& tyre = w.tyre.setup();
            WheelState& st = w.state;
            st.slipRatio = slide / denom;
            st.slipAngle = -std::atan(vy / denom) * Rad2Deg;
            const float sx = st.slipRatio / tyre.peakSlipRatio;
            const float sy = st.slipAngle * engine::Mathf::Deg2Rad / tyre.peakSlipAngle;
            st.combinedSlip = std::sqrt(sx * sx + sy * sy);
            st.slipSpeed = std::sqrt(slide * slide + vy * vy);
            slip = slide / std::max(std::fabs(vx), kTcsMinSpeed);
        }
        if (!assisted || !setup.assists.tractionControl || !w.drive) {
            w.tcs = 1.0f;
            continue;
        }
        float excess = -1.0f;
        if (w.solving && w.driveTorque != 0.0f) {
            excess = (w.driveTorque > 0.0f ? slip : -slip) / w.tyre.setup().peakSlipRatio - 1.0f;
        }
        w.tcs = DriverAids::TractionScale(w.tcs, excess, h);
    }
}

void VehicleController::PredictTravel(const Body& b, float h) {
    // Where the wheels will be at the end of the sub-step.
    for (Wheel& w : wheels_) {
        if (w.hit) {
            const float rate = -Vector3::Dot(b.PointVelocity(w.point) - w.groundVelocity, w.axis);
            w.compression += rate * h;
        }
    }
}

void VehicleController::SolveTyre(Body& b, Wheel& w) {
    // Along the wheel: the brake and the tyre together. First try the wheel held at the brake's
    // target speed with the tyre gripping; if the brake cannot hold that, it slips at its full
    // torque and the tyre alone decides between wheel and road. Both impulses stay within their
    // bounds, so the patch's slip is driven toward zero but never past it.
    const float r = w.radius;
    const float inertia = w.inertia;
    const float v = Vector3::Dot(b.PointVelocity(w.point) - w.groundVelocity, w.heading);
    const float tyreLo = -w.boundLong - w.accLong;
    const float tyreHi = w.boundLong - w.accLong;
    const float brakeLo = w.brakeLo - w.accBrake;
    const float brakeHi = w.brakeHi - w.accBrake;
    float jt = std::clamp((w.brakeTarget * r - v) * w.massLong, tyreLo, tyreHi);
    float jb = (w.brakeTarget - w.omega) * inertia + jt * r;
    if (jb < brakeLo || jb > brakeHi) {
        jb = std::clamp(jb, brakeLo, brakeHi);
        const float spin = w.omega + jb / inertia;
        const float joint = 1.0f / (r * r / inertia + 1.0f / std::max(w.massLong, 1e-3f));
        jt = std::clamp((spin * r - v) * joint, tyreLo, tyreHi);
    }
    jt = Finite(jt, "tyre impulse");
    jb = Finite(jb, "brake impulse");
    w.omega = Finite(w.omega + (jb - jt * r) / inertia, "wheel spin");
    w.accLong += jt;
    w.accBrake += jb;
    const Vector3 along = w.heading * jt;
    b.ApplyImpulse(along, w.point);

    // Across the wheel.
    const float vy = Vector3::Dot(b.PointVelocity(w.point) - w.groundVelocity, w.lateral);
    const float jy = Finite(
        std::clamp(-vy * w.massLat, -w.boundLat - w.accLat, w.boundLat - w.accLat), "tyre impulse");
    w.accLat += jy;
    const Vector3 across = w.lateral * jy;
    b.ApplyImpulse(across, w.point);

    w.reaction += along + across;
    w.sumLong += jt;
    w.sumLat += jy;
}

void VehicleController::ApplyStepAssists(Body& b, float dt) {
    // The body's slip angle, radians, and how fast it grows.
    const float along = Vector3::Dot(b.v, b.forward);
    const float beta = along > 1.0f ? std::atan2(Vector3::Dot(b.v, b.right), along) : 0.0f;
    const float growth = haveSlip_ ? (beta - lastSlip_) / dt : 0.0f;
    lastSlip_ = beta;
    haveSlip_ = true;
    if (preset_ != HandlingPreset::Assisted) {
        return;
    }
    const auto& a = setup.assists;
    const bool anyGround = std::any_of(wheels_.begin(), wheels_.end(), [](const Wheel& w) {
        return w.hit && w.compression > 0.0f;
    });
    const Vector3 worldUp = WorldUp(b.gravity);
    if (!anyGround && bodyContacts_ == 0) {
        // In the air: a spring and damper on roll and pitch bring the car level for landing.
        b.w += aids_.LevellingSpin(b.up, worldUp, b.w, dt);
        return;
    }
    if (anyGround && a.yawDamping > 0.0f && forwardSpeed_ > DriverAids::kYawDampingMinSpeed &&
        beta * growth > 0.0f) {
        // The tail stepping out: the yaw that swings the heading away from where the car goes
        // is damped, harder the further the slide has gone.
        b.w += b.up * aids_.YawCorrection(beta, growth, dt);
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void VehicleController::Update() {
    if (!configured_) {
        return;
    }
    const Transform& car = transform();
    const Quaternion rotation = car.rotation();
    const auto& s = setup.suspension;
    const float topOfTravel = s.bumpTravel + s.rayStartMargin;
    for (const Wheel& w : wheels_) {
        Transform* visual = w.visual.Get();
        if (visual == nullptr && !w.turnMount) {
            continue;
        }
        const float travel = std::clamp(w.state.compression, 0.0f, s.droopTravel + s.bumpTravel);
        const Vector3 centre =
            w.mountLocal + Vector3::Up * (topOfTravel - (topOfTravel + s.droopTravel - travel));
        // Negative camber tilts the top toward the car. A positive turn about the forward axis
        // tips the top toward -x, so a right-hand wheel takes -camber and a left-hand one
        // +camber.
        const Quaternion camber = Quaternion::AngleAxis(-w.side * w.camber, Vector3::Forward);
        const Quaternion turn = rotation * Quaternion::AngleAxis(w.steerAngle, Vector3::Up) *
                                camber * Quaternion::AngleAxis(w.spin, Vector3::Right);
        const Vector3 position = car.position() + rotation * centre;
        if (w.turnMount) {
            // Turning the mount about its own centre leaves where it stands, which the wheel
            // geometry reads, as it is.
            if (Transform* mount = w.mount.Get()) {
                mount->SetRotation(turn * w.mountBase);
            }
            if (visual != nullptr) {
                visual->SetPosition(position);
            }
        } else {
            visual->SetPositionAndRotation(position, turn * w.visualBase);
        }
    }
}

} // namespace kit::vehicle
