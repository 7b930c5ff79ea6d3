#pragma once

#include "engine/math/Vector3.h"
#include "kit/vehicle/Drivetrain.h"
#include "kit/vehicle/TyreModel.h"

#include <optional>

namespace kit::vehicle {

/// One wheel's spring, damper and travel. The wheel mount marks the wheel centre at rest: the
/// spring's free length is worked out from the static load so that the car settles there.
struct SuspensionSetup {
    /// Wheel rate, N/m.
    float stiffness = 50000.0f;
    /// Damping while compressing and while extending, N·s/m (critical is 2·√(k·m), about
    /// 8 kN·s/m for a quarter car).
    float bumpDamping = 2600.0f;
    float reboundDamping = 8000.0f;
    /// Travel below and above the rest position, metres.
    float droopTravel = 0.12f;
    float bumpTravel = 0.14f;
    /// Stiff end stop over the last `bumpStopLength` metres of the bump travel, N/m; its force
    /// rises with the square of how far in it is, and it damps as well (N·s/m).
    float bumpStopStiffness = 600000.0f;
    float bumpStopLength = 0.05f;
    float bumpStopDamping = 12000.0f;
    /// Suspension force limit as a multiple of the wheel's static load (a hard landing needs it
    /// well above 1).
    float maxForceFactor = 25.0f;
    /// Anti-roll bar per axle: k·(x_left − x_right), N/m.
    float frontAntiRoll = 25000.0f;
    float rearAntiRoll = 15000.0f;
    /// The wheel's ray starts this far above the top of its travel, inside the body, so that it
    /// never starts beyond a wall the car touches.
    float rayStartMargin = 0.05f;
};

/// Wheels: size and mass.
struct WheelSpinSetup {
    /// Rolling radius in metres (the fitment's size scales it).
    float radius = 0.33f;
    /// Spin inertia of one wheel with its tyre, brake disc and half-shaft, kg·m².
    float inertia = 1.2f;
    /// Rolling resistance coefficient (force / load).
    float rollingResistance = 0.012f;
};

struct BrakeSetup {
    /// Brake torque of all wheels together at full pedal, N·m.
    float maxTorque = 7000.0f;
    /// Share of it on the front axle.
    float frontBias = 0.7f;
    /// Handbrake torque on each rear (handbrake) wheel, N·m.
    float handbrakeTorque = 2500.0f;
    /// Below this speed (m/s) with no throttle and no brake the brakes hold the car.
    float holdSpeed = 0.3f;
};

struct SteeringSetup {
    /// Lock of the steered wheels at standstill, degrees.
    float maxAngle = 30.0f;
    /// Seconds from centre to the lock of the moment (see `highSpeedLockFactor`).
    float lockTime = 0.2f;
    /// Lock shrinks linearly with speed to this share of `maxAngle` at `lockSpeed` (m/s) and
    /// stays there above it.
    float highSpeedLockFactor = 0.35f;
    float lockSpeed = 50.0f;
    /// 1 = full Ackermann geometry (the inner wheel turns more), 0 = parallel steering.
    float ackermann = 1.0f;
    /// The steering's give, degrees at the wheels per unit of the front tyres' side force over
    /// the front axle's weight: the force turns the wheels back toward where they roll, which
    /// is most of a road car's understeer and damps its answer to a quick turn of the wheel.
    float compliance = 0.0f;
};

struct AeroSetup {
    /// Air density times drag coefficient times frontal area over 2: drag = k·v², N·s²/m².
    float dragCoefficient = 0.404f; // 0.5 · 1.225 · 0.3 · 2.2
};

/// Driver aids, used by the assisted preset only.
struct AssistSetup {
    /// Ideal-slip ABS and traction control.
    bool abs = true;
    bool tractionControl = true;
    /// Keeps the steered wheels at the tyre's ideal slip angle, blended in between these
    /// speeds (m/s).
    bool steeringLimit = true;
    float steeringLimitFromSpeed = 5.0f;
    float steeringLimitFullSpeed = 15.0f;
    /// Counter-steer: the share of the body's slip angle added to the driver's steering.
    float counterSteer = 0.6f;
    /// Damps the growth of the body's slip angle (the tail stepping out), 1/s; harder in a
    /// deep slide.
    float yawDamping = 2.0f;
    /// Rights the car in the air: spring (1/s²) and damping (1/s).
    float levelStrength = 6.0f;
    float levelDamping = 3.0f;
};

/// Everything that makes one car drive the way it does; the defaults are a 1,200-1,500 kg
/// rear-wheel-drive road car of about 180 kW. The chassis' mass, collider and centre of mass
/// come from its rigid body.
struct VehicleSetup {
    SuspensionSetup suspension;
    WheelSpinSetup wheel;
    TyreSetup tyre;
    EngineSetup engine;
    GearboxSetup gearbox;
    BrakeSetup brakes;
    SteeringSetup steering;
    AeroSetup aero;
    AssistSetup assists;
    /// Share of the drive on the front wheels (0 rear-wheel drive, 1 front-wheel drive).
    float frontDriveShare = 0.0f;
    /// Limited-slip coupling of the two driven wheels of an axle: the share of their speed
    /// difference removed per sub-step (0 open, 1 locked), capped at `diffMaxTorque` N·m.
    float diffLock = 0.5f;
    float diffMaxTorque = 1500.0f;
    /// Longest wheel-loop sub-step, seconds (ten per 0.02 s physics step).
    float subStep = 0.002f;
    /// Surfaces steeper than this (degrees from level) give the tyres no grip.
    float maxGripSlope = 30.0f;
};

} // namespace kit::vehicle
