#pragma once

#include "kit/vehicle/VehicleSetup.h"

#include <optional>
#include <string>
#include <vector>

namespace kit::vehicle {

/// Which wheels the engine drives.
enum class DriveLayout { Front, Rear, AllWheel };

/// How the engine's cylinders (or rotors) are laid out: what it sounds like, not how it pulls.
enum class EngineLayout {
    Inline3,
    Inline4,
    Inline6,
    V6,
    V8, ///< cross-plane: each bank fires unevenly, the burble
    V10,
    V12,
    Flat4, ///< unequal exhaust runs: a lumpy beat
    Flat6,
    Rotary2, ///< two rotors, each firing once a turn of the shaft
};

/// The figures that make one model of car drive as it does, as a data sheet gives them: one row
/// of a car table. `MakeSetup` turns them into the controller's setup; the chassis' mass and
/// centre of mass go on its rigid body.
struct CarData {
    /// Kerb mass, kg.
    float mass = 1300.0f;
    /// Centre of mass above the ground at rest, metres, and ahead of the middle of the
    /// wheelbase (negative: behind it).
    float comHeight = 0.5f;
    float comAhead = 0.0f;
    /// Peak engine torque, N·m; the curve's shape is shared, so peak power follows from it and
    /// from the redline (see `PeakPowerKw`).
    float peakTorque = 300.0f;
    float redlineRpm = 7000.0f;
    /// Forward gear ratios, first to top, and the final drive.
    std::vector<float> gears{3.1f, 2.1f, 1.55f, 1.2f, 0.95f, 0.76f};
    float finalDrive = 4.1f;
    DriveLayout drive = DriveLayout::Rear;
    /// The tyres' grip class on dry asphalt: their peak friction coefficient along the wheel is
    /// 1.15 times it, across it 1.14 times it at the front and 0.96 of that at the rear.
    float tyreGrip = 0.95f;
    /// Tread width, metres: a wider tyre peaks at a smaller slip angle and loses less grip to
    /// load.
    float tyreWidth = 0.205f;
    /// How much grip a slippery road takes: μ scales with the road's grip to this power (2 for
    /// summer tyres, which snow robs of most of their grip; 1 for winter tyres).
    float slipperyRoadExponent = 2.0f;
    /// Brake torque of all wheels together at full pedal, N·m, and the front axle's share.
    float brakeTorque = 5000.0f;
    float brakeBias = 0.68f;
    /// Wheel rate, N/m, and damping in bump and rebound, N·s/m.
    float springRate = 35000.0f;
    float bumpDamping = 2600.0f;
    float reboundDamping = 7000.0f;
    /// Anti-roll bars, N/m.
    float frontAntiRoll = 18000.0f;
    float rearAntiRoll = 8000.0f;
    /// Lock of the steered wheels at standstill, degrees.
    float steeringLock = 38.0f;
    /// Drag coefficient times frontal area, m².
    float dragArea = 0.66f;
    EngineLayout engineLayout = EngineLayout::Inline4;
};

/// The name of the first field of `data` that cannot make a car (a mass, height, torque, ratio,
/// grip or rate that is not a finite positive number, no gears at all, a share outside 0..1),
/// or none when every field can.
std::optional<std::string> InvalidField(const CarData& data);

/// The controller's setup for `data`, built on `base` (its wheel size and what the sheet does
/// not cover stay as they are). `data` must be valid (see `InvalidField`).
VehicleSetup MakeSetup(const CarData& data, VehicleSetup base = {});

/// The full-throttle torque curve of `data` (rpm, N·m).
std::vector<std::pair<float, float>> TorqueCurve(const CarData& data);

/// The engine's peak power, kW.
float PeakPowerKw(const CarData& data);

} // namespace kit::vehicle
