#include "kit/vehicle/TyreModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kit::vehicle {
namespace {

constexpr float kLoad = 3000.0f;

TyreModel Tyre() {
    TyreSetup setup;
    setup.nominalLoad = kLoad;
    return TyreModel(setup);
}

TEST(TyreModel, CurvesPeakAtTheIdealSlip) {
    const TyreModel tyre = Tyre();
    for (const auto& [name, curve] : {std::pair{"longitudinal", &TyreModel::LongitudinalCurve},
                                      std::pair{"lateral", &TyreModel::LateralCurve}}) {
        EXPECT_NEAR((tyre.*curve)(1.0f), 1.0f, 1e-4f) << name;
        EXPECT_LT((tyre.*curve)(0.9f), (tyre.*curve)(1.0f)) << name;
        EXPECT_LT((tyre.*curve)(1.1f), (tyre.*curve)(1.0f)) << name;
        EXPECT_FLOAT_EQ((tyre.*curve)(0.0f), 0.0f) << name;
    }
    // Far past the peak (a locked or spinning wheel) about three quarters of the grip remain.
    const float locked = tyre.LongitudinalCurve(10.0f);
    EXPECT_GT(locked, 0.7f);
    EXPECT_LT(locked, 0.85f);
}

TEST(TyreModel, PureSlipGivesPeakGripWithTheSlipsSign) {
    const TyreModel tyre = Tyre();
    const TyreSetup& s = tyre.setup();
    struct Case {
        float ratio;
        float angle;
        float longitudinal;
        float lateral;
    };
    for (const Case c : {Case{s.peakSlipRatio, 0.0f, s.longitudinalGrip * kLoad, 0.0f},
                         Case{-s.peakSlipRatio, 0.0f, -s.longitudinalGrip * kLoad, 0.0f},
                         Case{0.0f, s.peakSlipAngle, 0.0f, s.lateralGrip * kLoad},
                         Case{0.0f, -s.peakSlipAngle, 0.0f, -s.lateralGrip * kLoad},
                         Case{0.0f, 0.0f, 0.0f, 0.0f}}) {
        const TyreForce f = tyre.Evaluate(c.ratio, c.angle, kLoad);
        EXPECT_NEAR(f.longitudinal, c.longitudinal, 1.0f) << c.ratio << ", " << c.angle;
        EXPECT_NEAR(f.lateral, c.lateral, 1.0f) << c.ratio << ", " << c.angle;
    }
}

// Both directions share one friction ellipse, so a wheel that spins or locks has less left for
// cornering: that is what lets the rear step out.
TEST(TyreModel, CombinedSlipStaysInsideTheFrictionEllipse) {
    const TyreModel tyre = Tyre();
    const TyreSetup& s = tyre.setup();
    float previousLateral = std::numeric_limits<float>::infinity();
    for (float ratio : {0.0f, 0.05f, 0.1f, 0.3f, 1.0f, 3.0f}) {
        const TyreForce f = tyre.Evaluate(ratio, s.peakSlipAngle, kLoad);
        EXPECT_LT(f.lateral, previousLateral) << "slip ratio " << ratio;
        previousLateral = f.lateral;
        for (float angle : {0.0f, 0.05f, 0.2f, 0.8f}) {
            const TyreForce g = tyre.Evaluate(ratio, angle, kLoad);
            const float x = g.longitudinal / (s.longitudinalGrip * kLoad);
            const float y = g.lateral / (s.lateralGrip * kLoad);
            EXPECT_LE(x * x + y * y, 1.0f + 1e-4f) << ratio << ", " << angle;
        }
    }
    EXPECT_LT(previousLateral, 0.2f * s.lateralGrip * kLoad);
}

// Past the peak a sliding patch pushes against its sliding velocity (slip ratio, tangent of the
// slip angle), so a drifting wheel that spins a little keeps most of the side grip its slide
// angle leaves it; at the peak the force still follows the slips measured against their peaks.
TEST(TyreModel, ASlidingPatchPushesAgainstItsSlide) {
    const TyreModel tyre = Tyre();
    const TyreSetup& s = tyre.setup();
    const float drift = 30.0f * 3.14159265f / 180.0f;
    // Each direction's share of its own curve's force at the combined slip.
    const auto direction = [&](const TyreForce& f, float combined) {
        return std::atan2(f.longitudinal / (s.longitudinalGrip * tyre.LongitudinalCurve(combined)),
                          f.lateral / (s.lateralGrip * tyre.LateralCurve(combined)));
    };
    for (const float ratio : {0.1f, 0.2f, 0.4f}) {
        const float combined = std::hypot(ratio / s.peakSlipRatio, drift / s.peakSlipAngle);
        EXPECT_NEAR(direction(tyre.Evaluate(ratio, drift, kLoad), combined),
                    std::atan2(ratio, std::tan(drift)), 1e-3f)
            << ratio;
    }
    const float sideAlone = tyre.Evaluate(0.0f, drift, kLoad).lateral;
    EXPECT_GT(tyre.Evaluate(0.2f, drift, kLoad).lateral, 0.9f * sideAlone);

    const float half = 0.5f;
    const TyreForce atPeak =
        tyre.Evaluate(half * s.peakSlipRatio, std::sqrt(0.75f) * s.peakSlipAngle, kLoad);
    EXPECT_NEAR(direction(atPeak, 1.0f), std::atan2(half, std::sqrt(0.75f)), 1e-3f);
}

TEST(TyreModel, GripPerNewtonFallsWithLoad) {
    const TyreModel tyre = Tyre();
    const float ratio = tyre.setup().peakSlipRatio;
    const float light = tyre.Evaluate(ratio, 0.0f, 0.5f * kLoad).longitudinal / (0.5f * kLoad);
    const float nominal = tyre.Evaluate(ratio, 0.0f, kLoad).longitudinal / kLoad;
    const float heavy = tyre.Evaluate(ratio, 0.0f, 2.0f * kLoad).longitudinal / (2.0f * kLoad);
    EXPECT_GT(light, nominal);
    EXPECT_GT(nominal, heavy);
    EXPECT_GT(heavy, 0.85f * nominal); // slightly, not drastically
}

TEST(TyreModel, NoLoadOrNoSlipOrNonFiniteSlipGivesNoForce) {
    const TyreModel tyre = Tyre();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [ratio, angle, load] :
         {std::tuple{0.1f, 0.1f, 0.0f}, std::tuple{0.1f, 0.1f, -5.0f}, std::tuple{nan, 0.1f, kLoad},
          std::tuple{0.1f, nan, kLoad}, std::tuple{0.1f, 0.1f, nan}}) {
        const TyreForce f = tyre.Evaluate(ratio, angle, load);
        EXPECT_EQ(f.longitudinal, 0.0f);
        EXPECT_EQ(f.lateral, 0.0f);
    }
    EXPECT_EQ(tyre.Evaluate(0.1f, 0.1f, kLoad, 0.0f).longitudinal, 0.0f); // no road grip
}

} // namespace
} // namespace kit::vehicle
