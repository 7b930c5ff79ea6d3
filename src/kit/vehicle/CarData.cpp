#include "kit/vehicle/CarData.h"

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

bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

bool Share(float value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f;
}

} // namespace

std::optional<std::string> InvalidField(const CarData& data) {
    const std::pair<const char*, bool> checks[] = {
        {"mass", Positive(data.mass)},
        {"comHeight", Positive(data.comHeight)},
        {"comAhead", std::isfinite(data.comAhead)},
        {"peakTorque", Positive(data.peakTorque)},
        {"redlineRpm", Positive(data.redlineRpm)},
        {"gears", !data.gears.empty() && std::all_of(data.gears.begin(), data.gears.end(),
                                                     [](float r) { return Positive(r); })},
        {"finalDrive", Positive(data.finalDrive)},
        {"tyreGrip", Positive(data.tyreGrip)},
        {"tyreWidth", Positive(data.tyreWidth)},
        {"slipperyRoadExponent", Positive(data.slipperyRoadExponent)},
        {"brakeTorque", Positive(data.brakeTorque)},
        {"brakeBias", Share(data.brakeBias)},
        {"springRate", Positive(data.springRate)},
        {"bumpDamping", Positive(data.bumpDamping)},
        {"reboundDamping", Positive(data.reboundDamping)},
        {"frontAntiRoll", std::isfinite(data.frontAntiRoll) && data.frontAntiRoll >= 0.0f},
        {"rearAntiRoll", std::isfinite(data.rearAntiRoll) && data.rearAntiRoll >= 0.0f},
        {"steeringLock", Positive(data.steeringLock) && data.steeringLock < 80.0f},
        {"dragArea", Positive(data.dragArea)},
    };
    for (const auto& [field, ok] : checks) {
        if (!ok) {
            return field;
        }
    }
    return std::nullopt;
}

std::vector<std::pair<float, float>> TorqueCurve(const CarData& data) {
    std::vector<std::pair<float, float>> curve;
    curve.reserve(kTorqueShape.size());
    for (const auto& [rpm, torque] : kTorqueShape) {
        curve.emplace_back(rpm * data.redlineRpm, torque * data.peakTorque);
    }
    return curve;
}

float PeakPowerKw(const CarData& data) {
    float best = 0.0f;
    for (const auto& [rpm, torque] : TorqueCurve(data)) {
        if (rpm <= data.redlineRpm) {
            best = std::max(best, torque * rpm * 2.0f * engine::Mathf::Pi / 60.0f);
        }
    }
    return best / 1000.0f;
}

VehicleSetup MakeSetup(const CarData& data, VehicleSetup setup) {
    setup.engine.torqueCurve = TorqueCurve(data);
    setup.engine.redlineRpm = data.redlineRpm;
    setup.engine.idleRpm = 0.13f * data.redlineRpm;
    setup.engine.launchRpm = 0.45f * data.redlineRpm;
    // A bigger engine has a heavier crank and drags more when the throttle closes.
    setup.engine.inertia = 0.1f + 0.0004f * data.peakTorque;
    setup.engine.friction = 0.06f * data.peakTorque;
    setup.engine.frictionPerRpm = 0.02f * data.peakTorque / data.redlineRpm;
    setup.gearbox.ratios = data.gears;
    setup.gearbox.finalDrive = data.finalDrive;
    setup.gearbox.clutchEngageRpm = 0.19f * data.redlineRpm;

    setup.frontDriveShare = data.drive == DriveLayout::Front      ? 1.0f
                            : data.drive == DriveLayout::AllWheel ? 0.4f
                                                                  : 0.0f;

    // Road tyres grip about a seventh more braking and driving than cornering.
    setup.tyre.lateralGrip = data.tyreGrip;
    setup.tyre.longitudinalGrip = 1.15f * data.tyreGrip;
    const float wide = std::clamp((data.tyreWidth - 0.175f) / 0.15f, 0.0f, 1.0f);
    setup.tyre.peakSlipAngle = engine::Mathf::Lerp(8.0f, 5.5f, wide) * engine::Mathf::Deg2Rad;
    setup.tyre.loadSensitivity = engine::Mathf::Lerp(0.12f, 0.07f, wide);
    setup.tyre.slipperyRoadExponent = data.slipperyRoadExponent;

    setup.brakes.maxTorque = data.brakeTorque;
    setup.brakes.frontBias = data.brakeBias;
    setup.brakes.handbrakeTorque = 0.3f * data.brakeTorque;

    setup.suspension.stiffness = data.springRate;
    setup.suspension.bumpDamping = data.bumpDamping;
    setup.suspension.reboundDamping = data.reboundDamping;
    setup.suspension.frontAntiRoll = data.frontAntiRoll;
    setup.suspension.rearAntiRoll = data.rearAntiRoll;

    setup.steering.maxAngle = data.steeringLock;
    // At 80 km/h a full stick asks for about twice the angle the tyres can use, so that the
    // stick's map (see `OnScreenControls`) puts the grip limit past the middle of its travel.
    setup.steering.highSpeedLockFactor = 0.25f;
    setup.steering.lockSpeed = 30.0f;
    setup.steering.lockTime = 0.25f;
    // A road car's rack and bushes give about 1.5° at the wheels at full side grip.
    setup.steering.compliance = 1.5f;
    setup.aero.dragCoefficient = 0.5f * 1.225f * data.dragArea;
    return setup;
}

} // namespace kit::vehicle
