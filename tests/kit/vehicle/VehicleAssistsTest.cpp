// Steering geometry and the driver aids of the assisted preset, each against the raw preset.

#include "VehicleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kit::vehicle {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testing::At;
using testing::Car;
using testing::Range;

float Launch(Range& range, Car& car, float kmh) {
    return range.RunUntil(car, 30.0f, [&](float, VehicleInput& in) {
        in = {};
        in.throttle = 1.0f;
        return car.controller->speedKmh() >= kmh;
    });
}

TEST(CarSteering, RateLimitedToFullLockWithAckermann) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero));
    range.Run(car, 0.5f);
    const VehicleController& v = *car.controller;
    const float lock = v.setup.steering.maxAngle;
    range.Run(car, 0.1f, [](float, VehicleInput& in) {
        in.steer = 1.0f;
        return true;
    });
    EXPECT_NEAR(v.steerAngle(), 0.5f * lock, 0.1f * lock) << "half way after 0.1 s";
    range.Run(car, 0.2f, [](float, VehicleInput& in) {
        in.steer = 1.0f;
        return true;
    });
    EXPECT_FLOAT_EQ(v.steerAngle(), lock) << "full lock after 0.2 s";
    // Turning right the right front wheel is the inner one: it turns further, and both point
    // at one turn centre on the rear axle's line.
    const float inner = v.wheel(1).steerAngle * engine::Mathf::Deg2Rad;
    const float outer = v.wheel(0).steerAngle * engine::Mathf::Deg2Rad;
    EXPECT_GT(inner, outer);
    const float wheelbase = testing::kFrontAxle - testing::kRearAxle;
    const float track = 2.0f * testing::kHalfTrack;
    EXPECT_NEAR(wheelbase / std::tan(outer) - wheelbase / std::tan(inner), track, 0.01f);
}

// At speed the lock shrinks; the assisted preset also keeps the front tyres at their ideal
// slip angle instead of letting full lock scrub them.
TEST(CarSteering, LockShrinksWithSpeedAndTheAssistStopsAtTheIdealSlipAngle) {
    float angle[2] = {};
    float slip[2] = {};
    for (const HandlingPreset preset : {HandlingPreset::Assisted, HandlingPreset::Raw}) {
        Range range;
        range.AddGround();
        Car car = range.AddCar(At(Vector3::Zero, 0.0f, preset));
        Launch(range, car, 100.0f);
        range.Run(car, 0.5f, [](float, VehicleInput& in) {
            in = {};
            in.throttle = 0.3f;
            in.steer = 1.0f;
            return true;
        });
        const int i = static_cast<int>(preset);
        angle[i] = car.controller->steerAngle();
        slip[i] = std::fabs(car.controller->wheel(0).slipAngle);
    }
    const SteeringSetup s;
    const float speed = 100.0f / 3.6f;
    const float lockAtSpeed =
        s.maxAngle * (1.0f - (1.0f - s.highSpeedLockFactor) * speed / s.lockSpeed);
    const int raw = static_cast<int>(HandlingPreset::Raw);
    const int assisted = static_cast<int>(HandlingPreset::Assisted);
    EXPECT_NEAR(angle[raw], lockAtSpeed, 1.5f) << "raw lock at 100 km/h";
    const float ideal = TyreSetup{}.peakSlipAngle * engine::Mathf::Rad2Deg;
    EXPECT_NEAR(slip[assisted], ideal, 1.5f)
        << "assisted front slip angle, steered " << angle[assisted] << " degrees";
    EXPECT_GT(slip[raw], 2.0f * ideal) << "raw front slip angle, steered " << angle[raw];
}

// Traction control holds the driven wheels near their ideal slip once the car rolls; without it
// a full-throttle launch spins them up and takes longer.
TEST(CarAssists, TractionControlTamesTheLaunch) {
    float slip[2] = {};
    float time[2] = {};
    for (const HandlingPreset preset : {HandlingPreset::Assisted, HandlingPreset::Raw}) {
        Range range;
        range.AddGround();
        Car car = range.AddCar(At(Vector3::Zero, 0.0f, preset));
        range.Run(car, 0.5f);
        const int i = static_cast<int>(preset);
        time[i] = range.RunUntil(car, 30.0f, [&](float t, VehicleInput& in) {
            in.throttle = 1.0f;
            if (t > 0.5f) {
                slip[i] = std::max(slip[i], car.controller->wheel(2).combinedSlip);
            }
            return car.controller->speedKmh() >= 100.0f;
        });
    }
    RecordProperty("zero_to_hundred_assisted_raw_s",
                   std::to_string(time[0]) + " / " + std::to_string(time[1]));
    EXPECT_LT(slip[0], 3.0f) << "assisted rear slip (times the ideal) after 0.5 s";
    EXPECT_GT(slip[1], 3.0f * slip[0]) << "raw rear slip (times the ideal) after 0.5 s";
    EXPECT_LT(time[0], time[1]) << "0-100 km/h: assisted " << time[0] << " s, raw " << time[1];
}

// In the air the assisted car rights itself for the landing; the raw one lands as it flew.
TEST(CarAssists, SelfLevelsInTheAir) {
    float tilt[2] = {};
    for (const HandlingPreset preset : {HandlingPreset::Assisted, HandlingPreset::Raw}) {
        Range range;
        range.AddGround();
        testing::CarOptions options = At(Vector3(0.0f, 8.0f, 0.0f), 0.0f, preset);
        options.rotation = Quaternion::Euler(10.0f, 0.0f, 25.0f);
        Car car = range.AddCar(options);
        const int i = static_cast<int>(preset);
        tilt[i] = -1.0f;
        range.RunUntil(car, 5.0f, [&](float, VehicleInput&) {
            if (car.controller->grounded()) {
                tilt[i] = Vector3::Angle(car.up(), Vector3::Up);
                return true;
            }
            return false;
        });
    }
    EXPECT_GE(tilt[0], 0.0f) << "never landed";
    EXPECT_LT(tilt[0], 3.0f) << "assisted: tilted " << tilt[0] << " degrees at landing";
    EXPECT_GT(tilt[1], 20.0f) << "raw: tilted " << tilt[1] << " degrees at landing";
}

// The yaw damper takes out the yaw that the steering did not ask for: a handbrake flick that
// makes the raw car slide barely turns the assisted one.
TEST(CarAssists, YawDampingCatchesAHandbrakeFlick) {
    float most[2] = {};
    for (const HandlingPreset preset : {HandlingPreset::Assisted, HandlingPreset::Raw}) {
        Range range;
        range.AddGround();
        Car car = range.AddCar(At(Vector3::Zero, 0.0f, preset));
        Launch(range, car, 80.0f);
        const int i = static_cast<int>(preset);
        range.Run(car, 2.0f, [&](float t, VehicleInput& in) {
            in = {};
            in.steer = t < 0.4f ? -0.5f : 0.0f;
            in.handbrake = t < 0.5f;
            const Vector3 v = car.velocity();
            const float beta = std::atan2(Vector3::Dot(v, car.object->transform().right()),
                                          Vector3::Dot(v, car.forward())) *
                               engine::Mathf::Rad2Deg;
            most[i] = std::max(most[i], std::fabs(beta));
            return true;
        });
    }
    EXPECT_LT(most[0], 0.5f * most[1])
        << "largest slide: assisted " << most[0] << " degrees, raw " << most[1];
}

} // namespace
} // namespace kit::vehicle
