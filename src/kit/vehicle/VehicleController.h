#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Event.h"
#include "kit/vehicle/Brakes.h"
#include "kit/vehicle/CarData.h"
#include "kit/vehicle/Differential.h"
#include "kit/vehicle/DriverAids.h"
#include "kit/vehicle/Drivetrain.h"
#include "kit/vehicle/Steering.h"
#include "kit/vehicle/Suspension.h"
#include "kit/vehicle/TyreModel.h"
#include "kit/vehicle/VehicleInput.h"
#include "kit/vehicle/VehicleSetup.h"
#include "kit/vehicle/WheelFitment.h"
#include "kit/vehicle/WheelState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace kit::vehicle {

/// Handling presets. The saved physics preset id ("FType") maps onto them: 0 is assisted
/// (ABS, traction control, a steering limit at the tyre's ideal slip angle, yaw damping and
/// self-levelling in the air), 1 is raw (all of those off).
enum class HandlingPreset { Assisted = 0, Raw = 1 };

/// The preset for a saved id; none for ids other than 0 and 1.
std::optional<HandlingPreset> HandlingPresetFromId(int id);

/// One wheel of the car: where it sits and what it does.
struct WheelSetup {
    /// The wheel mount: its position is the wheel centre with the car at rest. When null,
    /// `mountName` is looked up under the car (a name or a path).
    engine::Ref<engine::Transform> mount;
    std::string mountName;
    /// The wheel model to move, turn and spin (optional; `visualName` likewise). It must not
    /// be the mount itself, nor one of the mount's parents.
    engine::Ref<engine::Transform> visual;
    std::string visualName;
    /// Shows the wheel's turn (steering, camber, spin) on the mount, turned about its centre,
    /// instead of on the model; the model then only follows the suspension and keeps its own
    /// local rotation and scale, for content that gives those a meaning of its own (a tilt or
    /// size set by the tuning garage). The model must sit under the mount to show the turn.
    bool turnMount = false;
    bool steer = false;
    bool drive = false;
    bool handbrake = false;
};

/// The player's car (and any other car driven by physics): a rigid-body chassis on ray-cast
/// wheels with a tyre, suspension and drivetrain model of its own.
///
/// The chassis is the `Rigidbody` on the same object (its mass, colliders and centre of mass
/// are the car's; 1,200-1,500 kg suits the default setup). Every physics step the controller
/// steers (`Steering`), casts one ray per wheel from inside the body and runs its wheel loop in
/// sub-steps of at most `setup.subStep` seconds before the world steps, each a list of its
/// parts' steps: the springs (`Suspension`), gravity and air drag, the drive (`Drivetrain`: an
/// `Engine` and a `Gearbox`, through a `Differential` on a driven axle), the `Brakes` and the
/// tyres (`TyreModel`, as clamped impulses that never overshoot), traction control; then the
/// other `DriverAids`. The body never sleeps.
///
/// The wheel loop owns the body's velocity during its step: it integrates gravity itself (and
/// hands the world a velocity that the world's own gravity brings back to the loop's result),
/// so leave the body's drag at 0 (air drag is `setup.aero`). Forces other code adds with
/// `ForceMode::Force` still apply; impulses added between the controller's step and the world's
/// step do too. The reaction of the wheels pushes any dynamic body they stand on.
///
/// The chassis' collider must enclose each wheel's ray start (the top of the wheel's travel
/// plus `setup.suspension.rayStartMargin`), so that a ray never starts beyond a wall the car
/// touches.
///
/// Lifetime: wheels are resolved when the component starts; `SetFitment` re-reads the mounts.
class VehicleController final : public engine::Component {
public:
    VehicleController();
    ~VehicleController() override;

    // ---- Scene-set fields (set before the component starts) ----
    VehicleSetup setup;
    std::vector<WheelSetup> wheels;
    /// The five door objects (door 1 to door 5) and whether the car has opening doors.
    std::array<engine::Ref<engine::GameObject>, 5> doors;
    bool hasDoors = false;
    /// A player car becomes the active player car when it is enabled.
    bool playerCar = true;
    /// Layers the wheels stand on. The car's own colliders are never hit, whatever the mask.
    std::uint32_t groundLayers = engine::PhysicsWorld::kDefaultRaycastLayers;

    // ---- Driving ----
    const VehicleInput& input() const { return input_; }
    /// Takes the driver's input (clamped; see `VehicleInput`). It holds until replaced.
    void SetInput(const VehicleInput& input);
    HandlingPreset preset() const { return preset_; }
    void SetPreset(HandlingPreset preset) { preset_ = preset; }
    /// Applies a saved physics preset id; other ids than 0 and 1 keep the current preset and
    /// return false.
    bool SetPresetId(int id);
    /// The fitment of the front and rear axle (see `WheelFitment`); applied at once when the
    /// car has started, otherwise when it starts.
    void SetFitment(const WheelFitment& front, const WheelFitment& rear);
    const WheelFitment& frontFitment() const { return front_; }
    const WheelFitment& rearFitment() const { return rear_; }
    /// Stops the car where it stands: body, wheels, steering and gearbox at rest.
    void ResetMotion();
    /// Grip of the road relative to dry asphalt (1; snow is about 0.6). It multiplies the
    /// friction of every surface the tyres touch, from the next physics step on. A negative or
    /// non-finite grip is refused with an error line; grips above 2 are taken as 2.
    void SetRoadGrip(float grip);
    float roadGrip() const { return roadGrip_; }

    // ---- Read-outs ----
    /// Road speed in km/h (never negative), as the speedometer shows it.
    float speedKmh() const { return speedKmh_; }
    /// Speed along the car's heading in m/s (negative backwards).
    float forwardSpeed() const { return forwardSpeed_; }
    /// Engine speed in rpm.
    float engineRpm() const { return drivetrain_.rpm(); }
    /// -1 reverse, 1.. forward.
    int gear() const { return drivetrain_.gear(); }
    const Drivetrain& drivetrain() const { return drivetrain_; }
    /// Lock of the steered wheels at `speed` m/s, degrees: `setup.steering.maxAngle` narrowed
    /// with speed, opened again in a slide of `slipDegrees` (see `slipAngle`) so that the front
    /// wheels can follow it. A full `VehicleInput::steer` asks for it.
    float SteeringLock(float speed, float slipDegrees = 0.0f) const;
    /// Angle between the body's heading and where it is going, degrees (positive: sliding to
    /// the right of the heading); 0 below 1 m/s.
    float slipAngle() const;
    /// Steering angle the rack asks for at the centre of the front axle, degrees (positive to
    /// the right); the wheels turn back from it by the steering's give under side force (see
    /// `SteeringSetup::compliance`), as a car's steering wheel reads more than its wheels do.
    float steerAngle() const { return steerAngle_; }
    /// Number of wheels that resolved when the car started.
    int wheelCount() const;
    /// The state of a wheel; an index out of range gives an empty state and an error line.
    const WheelState& wheel(int index) const;
    /// Any wheel on the ground.
    bool grounded() const;
    /// The chassis body (null before the car starts or without one).
    engine::Rigidbody* rigidbody() const { return body_.Get(); }
    /// Non-finite values met (and zeroed) so far.
    int nonFiniteCount() const { return nonFiniteCount_; }
    /// Times the car was put back on the road: its body held a non-finite position, rotation,
    /// velocity or spin, or it fell `kFallLimit` metres below where it last stood on all its
    /// wheels (out of the world). It goes back to that pose (the pose it started in until it
    /// first stands on all wheels), at rest; the first time writes a warning line.
    int recoveryCount() const { return recoveryCount_; }
    static constexpr float kFallLimit = 50.0f;

    // ---- The active player car ----
    /// The player car of `engine` enabled last that is still enabled; null when there is none.
    static VehicleController* Active(engine::Engine& engine);
    /// Makes this car the active player car (while it stays enabled).
    void MakeActive();
    /// Raised with the car and the contact whenever the active player car's body starts
    /// touching something. Bind listeners with an owner so that they go with it.
    static engine::Event<VehicleController&, const engine::Collision&>&
    PlayerCollision(engine::Engine& engine);

    // ---- Engine hooks ----
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    struct Wheel;
    struct Body;

    void Configure();
    void ApplyData(const CarData& data);
    void ResolveWheelGeometry();
    void UpdatePedals(float dt);
    void UpdateSteering(float dt, const Body& body);
    void SenseGround(const Body& body, float dt);
    /// One sub-step of the wheel loop: the parts' steps in turn.
    void SubStep(Body& body, float h);
    void StepSuspension(Body& body, float h);
    void StepAir(Body& body, float h) const;
    void StepDrive(float h);
    void StepBrakesAndTyres(Body& body, float h);
    void StepTractionControl(const Body& body, float h);
    void PredictTravel(const Body& body, float h);
    void SolveTyre(Body& body, Wheel& wheel);
    void ApplyStepAssists(Body& body, float dt);
    void RecoverIfLost(engine::Rigidbody& body);
    float Finite(float value, const char* what);
    engine::Vector3 Finite(const engine::Vector3& value, const char* what);

    engine::Ref<engine::Rigidbody> body_;
    std::vector<Wheel> wheels_;
    // The parts the wheel loop steps: each wheel's spring, the drive, the differential of a
    // driven axle, the brakes and the assisted preset's aids (each wheel has its tyre).
    Suspension suspension_;
    Drivetrain drivetrain_;
    Differential differential_;
    Brakes brakes_;
    DriverAids aids_;
    VehicleInput input_;
    HandlingPreset preset_ = HandlingPreset::Assisted;
    WheelFitment front_;
    WheelFitment rear_;
    bool configured_ = false;

    // Pedals as the drivetrain and brakes see them this step.
    float driveThrottle_ = 0.0f;
    float brakePedal_ = 0.0f;
    bool wantReverse_ = false;
    float reverseTimer_ = 0.0f;
    bool holding_ = false;

    float steerAngle_ = 0.0f;
    // The body's slip angle at the last physics step (radians), for the yaw damper.
    float lastSlip_ = 0.0f;
    bool haveSlip_ = false;
    float wheelbase_ = 2.6f;
    float speedKmh_ = 0.0f;
    float forwardSpeed_ = 0.0f;
    int bodyContacts_ = 0;
    int nonFiniteCount_ = 0;
    float lastNonFiniteLog_ = -1e9f;
    float roadGrip_ = 1.0f;

    // The pose of the last physics step with every wheel on the ground, where a lost car goes.
    engine::Vector3 groundedPosition_;
    engine::Quaternion groundedRotation_;
    int recoveryCount_ = 0;
};

} // namespace kit::vehicle
