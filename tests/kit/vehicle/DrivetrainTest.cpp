/*
 * Feeds a Drivetrain one time step after another with made-up wheel speeds, with no car or physics
 * around it. UpdateGear picks the gear and runs the shift; Drive takes the wheel speed and
 * throttle and returns wheel torque and reflected inertia. Both act on state kept between calls,
 * such as the gear, the clutch and the rev limiter, so the order of calls within a test matters.
 * Wheel speeds are in rad/s and engine limits in rpm, with the gear ratio linking the two.
 */
#include "kit/vehicle/Drivetrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace kit::vehicle {
namespace {

constexpr float kStep = 0.02f;
// One rad/s is about 9.549 rpm; dividing by this and by a gear's overall ratio turns engine rpm
// into wheel speed.
constexpr float kRpmPerRadPerSec = 60.0f / (2.0f * 3.14159265f);

TEST(Drivetrain, TorqueCurveIsLinearBetweenPointsAndFlatBeyond) {
    const Drivetrain d;
    for (const auto& [rpm, torque] :
         {std::pair{500.0f, 180.0f}, std::pair{1000.0f, 180.0f}, std::pair{1500.0f, 210.0f},
          std::pair{4500.0f, 300.0f}, std::pair{6500.0f, 263.5f}, std::pair{9000.0f, 200.0f}}) {
        EXPECT_NEAR(d.EngineTorque(rpm), torque, 1e-3f) << rpm << " rpm";
    }
}

// Sweeps the wheel speed up at full throttle and down at part throttle: every gear once each
// way, upshifts at the redline, downshifts where the lower gear would be below its share.
TEST(Drivetrain, ShiftsUpAtTheRedlineAndDownBelowItsShare) {
    Drivetrain d;
    const EngineSetup& e = d.engineSetup();
    const GearboxSetup& g = d.gearboxSetup();
    // The wheel speed at which top gear reaches the redline; the climb stops just below it, since
    // there is no higher gear to take.
    const float top = e.redlineRpm / kRpmPerRadPerSec / d.OverallRatio(d.topGear());
    std::vector<int> ups;
    std::vector<int> downs;
    float spin = 0.0f;
    for (int i = 0; i < 6000 && spin < top * 0.999f; ++i) {
        spin += 0.04f;
        const int before = d.gear();
        // Read for the old gear before UpdateGear can change it: this is the engine speed that
        // called for the shift.
        const float rpm = d.WheelRpm(spin, before);
        d.UpdateGear(kStep, spin, spin, 1.0f, false, spin * 0.33f);
        if (d.gear() != before) {
            EXPECT_GE(rpm, g.upshiftFraction * e.redlineRpm) << "upshift from " << before;
            ups.push_back(d.gear());
        }
    }
    EXPECT_EQ(ups, (std::vector<int>{2, 3, 4, 5, 6}));
    // The descent loses 0.02 rad/s per step against the climb's 0.04, so it takes twice as many
    // steps, hence the doubled step limit.
    for (int i = 0; i < 12000 && spin > 0.0f; ++i) {
        spin = std::max(0.0f, spin - 0.02f);
        const int before = d.gear();
        d.UpdateGear(kStep, spin, spin, 1.0f, false, spin * 0.33f);
        if (d.gear() != before) {
            if (before > 2) {
                // Downshifts wait out their delay, so the lower gear may have dropped a little.
                const float lower = d.WheelRpm(spin, before - 1);
                EXPECT_LT(lower, g.downshiftFraction * e.redlineRpm) << "downshift from " << before;
                EXPECT_GT(lower, 0.6f * e.redlineRpm) << "late downshift from " << before;
            }
            downs.push_back(d.gear());
        }
    }
    EXPECT_EQ(downs, (std::vector<int>{5, 4, 3, 2, 1}));
}

// Wheels spinning at the redline while the car goes at half of that (a wheelspin, a drift): the
// gear holds; once they roll again at the redline it shifts up.
TEST(Drivetrain, HoldsItsGearWhileTheDrivenWheelsSpin) {
    Drivetrain d;
    const float redline = d.engineSetup().redlineRpm / kRpmPerRadPerSec / d.OverallRatio(1);
    for (int i = 0; i < 200; ++i) {
        // Driven wheel speed and rolling speed are separate arguments; high revs from the first
        // alone bring no upshift, even over 200 steps, or 4 s.
        d.UpdateGear(kStep, redline, 0.5f * redline, 1.0f, false, 5.0f);
    }
    EXPECT_EQ(d.gear(), 1);
    d.UpdateGear(kStep, redline, redline, 1.0f, false, 10.0f);
    EXPECT_EQ(d.gear(), 2);
}

TEST(Drivetrain, DoesNotHuntAtASteadySpeed) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> throttle(0.0f, 1.0f);
    // Steady speeds across the range, each held for 30 s with the throttle jumping about.
    for (float spin = 10.0f; spin < 190.0f; spin += 15.0f) {
        Drivetrain d;
        for (int i = 0; i < 250; ++i) { // settle into a gear first
            d.UpdateGear(kStep, spin, spin, 0.5f, false, spin * 0.33f);
        }
        int shifts = 0;
        int gear = d.gear();
        for (int i = 0; i < 1500; ++i) {
            d.UpdateGear(kStep, spin, spin, throttle(rng), false, spin * 0.33f);
            shifts += d.gear() != gear ? 1 : 0;
            gear = d.gear();
        }
        // One shift is allowed because the random throttle may call for another gear than the
        // steady 0.5 did; a second would be hunting.
        EXPECT_LE(shifts, 1) << "at " << spin << " rad/s";
    }
}

TEST(Drivetrain, ClutchSlipsFromStandstillAndOpensWithThrottleClosed) {
    Drivetrain d;
    Drivetrain::Output out;
    for (int i = 0; i < 50; ++i) {
        out = d.Drive(kStep, 0.0f, 1.0f);
    }
    const float ratio = d.OverallRatio(1);
    EXPECT_NEAR(d.rpm(), d.engineSetup().launchRpm, 1.0f);
    EXPECT_NEAR(out.wheelTorque,
                d.EngineTorque(d.engineSetup().launchRpm) * ratio * d.gearboxSetup().efficiency,
                1.0f);
    // While the clutch slips, the engine's inertia isn't coupled to the wheels.
    EXPECT_EQ(out.reflectedInertia, 0.0f);
    out = d.Drive(kStep, 0.0f, 0.0f);
    EXPECT_EQ(out.wheelTorque, 0.0f) << "no creep with the throttle closed";
}

TEST(Drivetrain, EngineBrakesOffThrottleAndTheLimiterCutsAtTheRedline) {
    Drivetrain d;
    const float ratio = d.OverallRatio(1);
    // Holds for first gear only, which stays in as nothing here calls UpdateGear.
    const auto spinAt = [&](float rpm) { return rpm / kRpmPerRadPerSec / ratio; };
    d.Drive(kStep, spinAt(5000.0f), 1.0f); // clutch closes
    EXPECT_LT(d.Drive(kStep, spinAt(4000.0f), 0.0f).wheelTorque, 0.0f);
    EXPECT_GT(d.Drive(kStep, spinAt(4000.0f), 0.0f).reflectedInertia, 0.0f);
    EXPECT_EQ(d.Drive(kStep, spinAt(7050.0f), 1.0f).wheelTorque, 0.0f);
    EXPECT_TRUE(d.limiting());
    // The limiter tripped at 7050 rpm has to go on cutting at 6950 and let go by 6800, so these
    // calls only work in falling order.
    EXPECT_EQ(d.Drive(kStep, spinAt(6950.0f), 1.0f).wheelTorque, 0.0f) << "hysteresis";
    EXPECT_GT(d.Drive(kStep, spinAt(6800.0f), 1.0f).wheelTorque, 0.0f);
    EXPECT_FALSE(d.limiting());
}

TEST(Drivetrain, ReverseOnlyAtStandstillAndTheClutchOpensForEveryShift) {
    Drivetrain d;
    d.UpdateGear(kStep, 30.0f, 30.0f, 0.0f, true, 10.0f);
    EXPECT_EQ(d.gear(), 1) << "no reverse while rolling forward";
    d.UpdateGear(kStep, 0.0f, 0.0f, 0.0f, true, 0.0f);
    EXPECT_EQ(d.gear(), -1);
    EXPECT_TRUE(d.shifting());
    EXPECT_EQ(d.Drive(kStep, 0.0f, 1.0f).wheelTorque, 0.0f) << "clutch open while shifting";
    // Ten steps are 0.2 s, enough for the shift to finish and for Drive to deliver torque again.
    for (int i = 0; i < 10; ++i) {
        d.UpdateGear(kStep, 0.0f, 0.0f, 1.0f, true, 0.0f);
    }
    EXPECT_FALSE(d.shifting());
    EXPECT_LT(d.Drive(kStep, 0.0f, 1.0f).wheelTorque, 0.0f) << "reverse drives backwards";
}

} // namespace
} // namespace kit::vehicle
