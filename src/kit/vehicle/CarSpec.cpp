/*
 * Checks a car's data sheet and turns it into the setup, torque curve and peak power the
 * simulation works with. One torque shape, stored as fractions, is scaled by the sheet's peak
 * torque and redline, and the setup and the power figure both take their curve from that scaling,
 * so they agree. The rest of the setup is copied from the sheet or derived from it by fixed
 * proportions. Validation has to come first: building a setup checks nothing itself and divides by
 * the redline.
 */
#include "kit/vehicle/CarSpec.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kit::vehicle {

namespace {

// Full-throttle torque as a share of the peak, by engine speed as a share of the redline: a
// road engine's broad middle, with power peaking a little below the redline.
constexpr std::array<std::pair<float, float>, 8> kTorqueShape{{{0.14f, 0.62f},
                                                               {0.29f, 0.82f},
                                                               {0.43f, 0.95f},
                                                               {0.57f, 1.0f},
                                                               {0.71f, 0.99f},
                                                               {0.86f, 0.93f},
                                                               {1.0f, 0.80f},
                                                               {1.07f, 0.62f}}};

// The finite test is what turns infinity away, since it would pass the comparison.
bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

// Both ends count as valid, so a brake bias of 0 or 1 may put all the braking on one axle.
bool Share(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

} // namespace

// Pairs each field's name with its verdict. The centre of mass may lie either side of the middle,
// so it need only be finite; an anti-roll rate may be 0, and the steering lock must stay under 80
// degrees. A field added to the sheet needs a row here, or a bad value in it goes unreported.
std::optional<std::string> InvalidField(const CarSpec& spec) {
    const std::pair<const char*, bool> checks[] = {
        {"mass", Positive(spec.mass)},
        {"comHeight", Positive(spec.comHeight)},
        {"comAhead", std::isfinite(spec.comAhead)},
        {"peakTorque", Positive(spec.peakTorque)},
        {"redlineRpm", Positive(spec.redlineRpm)},
        {"gears", !spec.gears.empty() && std::all_of(spec.gears.begin(), spec.gears.end(),
                                                     [](float r) { return Positive(r); })},
        {"finalDrive", Positive(spec.finalDrive)},
        {"tyreGrip", Positive(spec.tyreGrip)},
        {"tyreWidth", Positive(spec.tyreWidth)},
        {"slipperyRoadExponent", Positive(spec.slipperyRoadExponent)},
        {"brakeTorque", Positive(spec.brakeTorque)},
        {"brakeBias", Share(spec.brakeBias)},
        {"springRate", Positive(spec.springRate)},
        {"bumpDamping", Positive(spec.bumpDamping)},
        {"reboundDamping", Positive(spec.reboundDamping)},
        {"frontAntiRoll", std::isfinite(spec.frontAntiRoll) && spec.frontAntiRoll >= 0.0f},
        {"rearAntiRoll", std::isfinite(spec.rearAntiRoll) && spec.rearAntiRoll >= 0.0f},
        {"steeringLock", Positive(spec.steeringLock) && spec.steeringLock < 80.0f},
        {"dragArea", Positive(spec.dragArea)},
    };
    // Table order decides which name is returned: with both the mass and the gears bad, the answer
    // is "mass".
    for (const auto& [field, ok] : checks) {
        if (!ok) {
            return field;
        }
    }
    return std::nullopt;
}

// For a 7000 rpm redline and a 300 N·m peak the first point lands at 980 rpm and 186 N·m, the peak
// at 3990 rpm. The shape ascends, so a positive redline keeps the curve ascending too.
std::vector<std::pair<float, float>> TorqueCurve(const CarSpec& spec) {
    std::vector<std::pair<float, float>> curve;
    curve.reserve(kTorqueShape.size());
    for (const auto& [rpm, torque] : kTorqueShape) {
        curve.emplace_back(rpm * spec.redlineRpm, torque * spec.peakTorque);
    }
    return curve;
}

// Tries only the curve's points, not the lines between them. With 7000 rpm and 300 N·m the best is
// 240 N·m at the redline, about 176 kW.
float PeakPowerKw(const CarSpec& spec) {
    float best = 0.0f;
    for (const auto& [rpm, torque] : TorqueCurve(spec)) {
        // The shape runs on to 1.07 times the redline, where the rev limiter cuts the fuel, so
        // that last point must not count.
        if (rpm <= spec.redlineRpm) {
            best = std::max(best, torque * rpm * 2.0f * engine::Mathf::Pi / 60.0f);
        }
    }
    return best / 1000.0f;
}

// `setup` is the caller's base taken by value: a field not assigned below keeps the base's figure.
VehicleSetup MakeSetup(const CarSpec& spec, VehicleSetup setup) {
    setup.engine.torqueCurve = TorqueCurve(spec);
    setup.engine.redlineRpm = spec.redlineRpm;
    // Idle, clutch and launch speeds are all shares of the redline, which keeps them in that
    // order: 910, 1330 and 3150 rpm for a redline of 7000.
    setup.engine.idleRpm = 0.13f * spec.redlineRpm;
    setup.engine.launchRpm = 0.45f * spec.redlineRpm;
    // A bigger engine has a heavier crank and drags more when the throttle closes.
    setup.engine.inertia = 0.1f + 0.0004f * spec.peakTorque;
    setup.engine.friction = 0.06f * spec.peakTorque;
    // Dividing by the redline makes this part worth 2% of peak torque there, so a closed throttle
    // drags 8% in all at the redline: 24 N·m for a 300 N·m engine.
    setup.engine.frictionPerRpm = 0.02f * spec.peakTorque / spec.redlineRpm;
    setup.gearbox.ratios = spec.gears;
    setup.gearbox.finalDrive = spec.finalDrive;
    setup.gearbox.clutchEngageRpm = 0.19f * spec.redlineRpm;

    setup.frontDriveShare = spec.drive == DriveLayout::Front      ? 1.0f
                            : spec.drive == DriveLayout::AllWheel ? 0.4f
                                                                  : 0.0f;

    // Road tyres grip about a seventh more braking and driving than cornering.
    setup.tyre.lateralGrip = spec.tyreGrip;
    setup.tyre.longitudinalGrip = 1.15f * spec.tyreGrip;
    // Maps treads of 0.175 to 0.325 m onto 0..1 and holds wider or narrower ones at the ends. A
    // 0.205 m tyre gives 0.2, hence a peak slip angle of 7.5 degrees and a load sensitivity of
    // 0.11.
    const float wide = std::clamp((spec.tyreWidth - 0.175f) / 0.15f, 0.0f, 1.0f);
    setup.tyre.peakSlipAngle = engine::Mathf::Lerp(8.0f, 5.5f, wide) * engine::Mathf::Deg2Rad;
    setup.tyre.loadSensitivity = engine::Mathf::Lerp(0.12f, 0.07f, wide);
    setup.tyre.slipperyRoadExponent = spec.slipperyRoadExponent;

    setup.brakes.maxTorque = spec.brakeTorque;
    setup.brakes.frontBias = spec.brakeBias;
    setup.brakes.handbrakeTorque = 0.3f * spec.brakeTorque;

    setup.suspension.stiffness = spec.springRate;
    setup.suspension.bumpDamping = spec.bumpDamping;
    setup.suspension.reboundDamping = spec.reboundDamping;
    setup.suspension.frontAntiRoll = spec.frontAntiRoll;
    setup.suspension.rearAntiRoll = spec.rearAntiRoll;

    setup.steering.maxAngle = spec.steeringLock;
    // At 80 km/h a full stick asks for about twice the angle the tyres can use, so that the
    // stick's map (see `OnScreenControls`) puts the grip limit past the middle of its travel.
    setup.steering.highSpeedLockFactor = 0.25f;
    setup.steering.lockSpeed = 30.0f;
    setup.steering.lockTime = 0.25f;
    // Half the density of air (1.225 kg/m³) is folded in, so this is the factor on speed squared,
    // not the sheet's area: 0.66 m² becomes about 0.40.
    setup.aero.dragCoefficient = 0.5f * 1.225f * spec.dragArea;
    return setup;
}

} // namespace kit::vehicle
