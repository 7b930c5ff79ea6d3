#include "kit/vehicle/TyreModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit::vehicle {

namespace {
constexpr float kHalfPi = 1.57079632679f;
// Slip angles are kept under this (radians) where their tangent is taken.
constexpr float kSlideAngleLimit = 1.5f;
// The direction of a tyre's force as a unit pair (along, across). Up to the peak the patch
// still grips and the force follows the slips measured against their peaks; past it more and
// more of the patch slides, and a sliding patch pushes against its sliding velocity, whose
// components are the slip ratio and the tangent of the slip angle. Without this a drifting
// rear wheel that spins a little would lose as much side grip to its spin as to a slide
// several times as fast.
std::pair<float, float> ForceDirection(float slipRatio, float slipAngle, float gripX, float gripY,
                                       float combined) {
    const float slideX = slipRatio;
    const float slideY = std::tan(std::clamp(slipAngle, -kSlideAngleLimit, kSlideAngleLimit));
    const float slide = std::sqrt(slideX * slideX + slideY * slideY);
    const float sliding = std::clamp(combined - 1.0f, 0.0f, 1.0f);
    if (!(slide > 1e-6f) || sliding <= 0.0f) {
        return {gripX, gripY};
    }
    const float x = gripX + (slideX / slide - gripX) * sliding;
    const float y = gripY + (slideY / slide - gripY) * sliding;
    const float length = std::sqrt(x * x + y * y);
    return length > 1e-6f ? std::pair{x / length, y / length} : std::pair{gripX, gripY};
}

} // namespace

float TyreModel::Curve::Evaluate(float s) const {
    const float bs = b * s;
    return std::sin(c * std::atan(bs - e * (bs - std::atan(bs))));
}

TyreModel::Curve TyreModel::MakeCurve(float shape, float curvature) {
    Curve curve;
    // C in (1, 2) keeps a peak (C · π/2 must pass π/2); E below 1 keeps the argument growing.
    curve.c = std::clamp(shape, 1.05f, 1.95f);
    curve.e = std::clamp(curvature, -2.0f, 0.95f);
    // The peak sits where the argument of the sine is π/2: solve B·1 − E·(B − atan B) = tan(π/2C)
    // for B by bisection (the left side grows with B for E < 1).
    const float target = std::tan(kHalfPi / curve.c);
    float lo = 1e-3f;
    float hi = 100.0f;
    for (int i = 0; i < 60; ++i) {
        const float mid = 0.5f * (lo + hi);
        const float value = mid - curve.e * (mid - std::atan(mid));
        (value < target ? lo : hi) = mid;
    }
    curve.b = 0.5f * (lo + hi);
    return curve;
}

TyreModel::TyreModel() : TyreModel(TyreSetup{}) {}

TyreModel::TyreModel(const TyreSetup& setup)
    : setup_(setup), longitudinal_(MakeCurve(setup.longitudinalShape, setup.curvature)),
      lateral_(MakeCurve(setup.lateralShape, setup.curvature)) {
    setup_.peakSlipRatio = std::max(setup_.peakSlipRatio, 1e-3f);
    setup_.peakSlipAngle = std::max(setup_.peakSlipAngle, 1e-3f);
}

float TyreModel::LoadFactor(float load) const {
    if (setup_.nominalLoad <= 0.0f) {
        return 1.0f;
    }
    const float factor = 1.0f - setup_.loadSensitivity * (load / setup_.nominalLoad - 1.0f);
    return std::clamp(factor, 0.5f, 1.25f);
}

float TyreModel::LongitudinalCurve(float combinedSlip) const {
    return longitudinal_.Evaluate(combinedSlip);
}

float TyreModel::LateralCurve(float combinedSlip) const {
    return lateral_.Evaluate(combinedSlip);
}

TyreForce TyreModel::Evaluate(float slipRatio, float slipAngle, float load,
                              float surfaceGrip) const {
    if (!(load > 0.0f) || !(surfaceGrip > 0.0f)) {
        return {};
    }
    const float sx = slipRatio / setup_.peakSlipRatio;
    const float sy = slipAngle / setup_.peakSlipAngle;
    const float s = std::sqrt(sx * sx + sy * sy);
    if (!(s > 1e-6f) || !std::isfinite(s)) {
        return {};
    }
    const float road = surfaceGrip < 1.0f && setup_.slipperyRoadExponent != 1.0f
                           ? std::pow(surfaceGrip, setup_.slipperyRoadExponent)
                           : surfaceGrip;
    const float grip = LoadFactor(load) * setup_.gripScale * road * load;
    const auto [dx, dy] = ForceDirection(slipRatio, slipAngle, sx / s, sy / s, s);
    return {setup_.longitudinalGrip * grip * longitudinal_.Evaluate(s) * dx,
            setup_.lateralGrip * grip * lateral_.Evaluate(s) * dy};
}

} // namespace kit::vehicle
