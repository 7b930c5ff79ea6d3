// The car driven on the flat: acceleration, top speed, braking, cornering and drifting, each
// measured against what its setup predicts.

#include "VehicleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kit::vehicle {
namespace {

using engine::Vector3;
using engine::Mathf::Rad2Deg;
using testing::At;
using testing::Car;
using testing::kGravity;
using testing::Range;

constexpr float kKmh = 3.6f;

// Full throttle from standstill until `kmh`; the time it took (or `limit`).
float Launch(Range& range, Car& car, float kmh, float limit = 30.0f) {
    // RunUntil calls this before each frame and stops as soon as it returns true, so the time is a
    // whole number of frames. The input is cleared first, which leaves no steering or brake from
    // an earlier phase. A car that never gets to `kmh` yields `limit`.
    return range.RunUntil(car, limit, [&](float, VehicleInput& in) {
        in = {};
        in.throttle = 1.0f;
        return car.controller->speedKmh() >= kmh;
    });
}

// Angle in degrees between the car's heading and where it is going (positive: sliding to the
// right of the heading, as in a left-hand drift).
float DriftAngle(const Car& car) {
    // The velocity is split into a part along the car's right and a part along its nose, and atan2
    // needs only their ratio, so neither is normalised. With 10 m/s forward and 10 m/s to the
    // right the result is 45 degrees; a car sliding backwards gives more than 90 in size.
    const Vector3 v = car.velocity();
    return std::atan2(Vector3::Dot(v, car.object->transform().right()),
                      Vector3::Dot(v, car.forward())) *
           Rad2Deg;
}

TEST(CarDriving, ReachesHundredInItsBand) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero));
    // Half a second without a drive callback lets the car settle first, so this does not count
    // towards the launch time.
    range.Run(car, 0.5f);
    const float time = Launch(range, car, 100.0f);
    RecordProperty("zero_to_hundred_s", std::to_string(time));
    // About 180 kW for 1,300 kg, rear-wheel drive with traction control.
    EXPECT_GE(time, 5.0f) << "0-100 km/h in " << time << " s";
    // Launch returns its limit of 30 s when 100 km/h is never reached, so that case fails here
    // too.
    EXPECT_LE(time, 7.0f) << "0-100 km/h in " << time << " s";
}

TEST(CarDriving, TopSpeedIsTheLowerOfEngineAndDragLimits) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero));
    const VehicleSetup& setup = car.controller->setup;
    // The prediction is worked out from the car's own setup, so it moves along with any change to
    // the engine, gears, wheels or drag.
    const Drivetrain gearbox(setup.engine, setup.gearbox);
    const float radius = setup.wheel.radius;
    // Engine rpm becomes rad/s, the top gear's ratio turns that into wheel speed, and the radius
    // into m/s. For example, 6,000 rpm with an overall ratio of 3 and a 0.33 m wheel is 628 / 3 *
    // 0.33, about 69 m/s.
    const float redlineSpeed = setup.engine.redlineRpm * 2.0f * engine::Mathf::Pi / 60.0f /
                               gearbox.OverallRatio(gearbox.topGear()) * radius;
    // Drag-limited: the highest speed at which some gear still out-pulls drag and rolling
    // resistance, the engine allowed past its redline.
    const float rolling = setup.wheel.rollingResistance * car.body->mass() * kGravity;
    float dragSpeed = 0.0f;
    // The scan does not stop at the first speed that fails the test; each later success overwrites
    // `dragSpeed`, so the highest one remains.
    for (float v = 1.0f; v < 150.0f; v += 0.05f) {
        float pull = 0.0f;
        for (int gear = 1; gear <= gearbox.topGear(); ++gear) {
            const float rpm = gearbox.WheelRpm(v / radius, gear);
            // Torque times ratio and efficiency, divided by the wheel radius, is the push at the
            // road in newtons. Starting from 0 means a gear with negative torque cannot lower the
            // result.
            pull = std::max(pull, gearbox.EngineTorque(rpm) * gearbox.OverallRatio(gear) *
                                      setup.gearbox.efficiency / radius);
        }
        // `dragCoefficient` multiplies v^2 directly, so it has to hold every other factor of the
        // drag force already.
        if (pull >= setup.aero.dragCoefficient * v * v + rolling) {
            dragSpeed = v;
        }
    }
    const float expected = std::min(redlineSpeed, dragSpeed);

    float best = 0.0f;
    float lastGain = 0.0f;
    range.RunUntil(car, 60.0f, [&](float t, VehicleInput& in) {
        in.throttle = 1.0f;
        const float v = car.speed();
        // Gains are measured from the last recorded best, so slow creep still adds up: at 0.01 m/s
        // per frame a new best comes after several frames. The recorded speed can trail the true
        // peak by about 0.05 m/s, far inside the 5% allowed below.
        if (v > best + 0.05f) {
            best = v;
            lastGain = t;
        }
        // The wait also carries the run through short pauses in acceleration, which would
        // otherwise look like the top speed.
        return t - lastGain > 3.0f; // no gain for 3 s: at the top
    });
    RecordProperty("top_speed_kmh", std::to_string(best * kKmh));
    RecordProperty("predicted_top_speed_kmh", std::to_string(expected * kKmh));
    EXPECT_NEAR(best, expected, 0.05f * expected)
        << "top speed " << best * kKmh << " km/h; engine limit " << redlineSpeed * kKmh
        << " km/h, drag limit " << dragSpeed * kKmh << " km/h";
}

struct BrakeRun {
    float distance = 0.0f;
    float speed = 0.0f;
    float headingChange = 0.0f;
};

// Full brake from 100 km/h on dry asphalt, or on a road of `roadGrip` from the moment the
// brake goes on.
BrakeRun BrakeFromHundred(HandlingPreset preset, float roadGrip = 1.0f) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero, 0.0f, preset));
    // The launch time is ignored; what matters is the speed the car really has when it ends.
    Launch(range, car, 100.0f);
    car.controller->SetRoadGrip(roadGrip);
    BrakeRun run;
    const Vector3 start = car.position();
    const float yaw = car.yaw();
    // The launch ends on the first frame at or above 100 km/h, so the actual speed is kept for the
    // v^2 formula instead of a nominal 27.8 m/s.
    run.speed = car.speed();
    range.RunUntil(car, 20.0f, [&](float, VehicleInput& in) {
        in = {};
        in.brake = 1.0f;
        // The largest deviation during the stop is kept, so a swerve that straightens out again
        // still counts. The car starts at yaw 0, far from the jump at 180 degrees, so a plain
        // difference is enough.
        run.headingChange = std::max(run.headingChange, std::fabs(car.yaw() - yaw));
        // A small threshold stands for standstill, as the simulated speed need not reach exactly
        // zero. If it is not met within 20 s, the distance covered so far is used.
        return car.speed() < 0.05f;
    });
    run.distance = (car.position() - start).Magnitude();
    return run;
}

TEST(CarDriving, BrakesFromHundredNearTheGripLimit) {
    const BrakeRun abs = BrakeFromHundred(HandlingPreset::Assisted);
    const BrakeRun locked = BrakeFromHundred(HandlingPreset::Raw);
    // Grip is read from a default setup because the cars of both runs are gone with their ranges
    // by now.
    const float mu = VehicleSetup{}.tyre.longitudinalGrip;
    // With mu = 1 and 27.8 m/s this gives 773 / 19.62, about 39.4 m, and the bounds below then
    // allow roughly 37.4 to 45.3 m.
    const float ideal = abs.speed * abs.speed / (2.0f * mu * kGravity);
    RecordProperty("braking_abs_m", std::to_string(abs.distance));
    RecordProperty("braking_raw_m", std::to_string(locked.distance));
    RecordProperty("braking_ideal_m", std::to_string(ideal));
    EXPECT_LE(abs.distance, 1.15f * ideal)
        << "with ABS " << abs.distance << " m from " << abs.speed * kKmh
        << " km/h; v^2/(2 mu g) = " << ideal << " m";
    EXPECT_GE(abs.distance, 0.95f * ideal) << "with ABS " << abs.distance << " m, better than "
                                           << ideal << " m: more grip than the tyre has";
    EXPECT_LE(abs.distance, locked.distance)
        << "with ABS " << abs.distance << " m, locked wheels " << locked.distance << " m";
    EXPECT_LT(abs.headingChange, 3.0f) << "heading moved " << abs.headingChange << " degrees";
    EXPECT_LT(locked.headingChange, 3.0f)
        << "heading moved " << locked.headingChange << " degrees on locked wheels";
}

// A slippery road (snow) lengthens the stop as the grip shrinks: v^2 / (2 mu grip g).
TEST(CarDriving, BrakingDistanceScalesWithTheRoadGrip) {
    const BrakeRun dry = BrakeFromHundred(HandlingPreset::Assisted);
    for (const float grip : {0.6f, 0.3f}) {
        const BrakeRun slippery = BrakeFromHundred(HandlingPreset::Assisted, grip);
        // Both from the same speed: the launches run on the same dry road.
        const float scale = slippery.distance / dry.distance;
        RecordProperty("braking_grip_" + std::to_string(grip) + "_m",
                       std::to_string(slippery.distance));
        // Distance goes with 1 / grip, so the product should be 1: at grip 0.3 the stop is about
        // 3.33 times the dry one, and 3.33 * 0.3 = 1.
        EXPECT_NEAR(scale * grip, 1.0f, 0.1f)
            << "grip " << grip << ": " << slippery.distance << " m, dry " << dry.distance
            << " m (expected about " << dry.distance / grip << " m)";
        EXPECT_LT(slippery.headingChange, 3.0f) << "grip " << grip;
    }
}

// Steady cornering: a driver holds a circle while the speed creeps up; the fastest speed at
// which the car still holds the line is the limit.
class CarCornering : public ::testing::TestWithParam<float> {};

TEST_P(CarCornering, LimitSpeedMatchesTheTyreGrip) {
    const float radius = GetParam();
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero));
    // The car starts at the origin facing +z, so it is already on the circle and pointing along
    // it.
    const Vector3 centre(radius, 0.0f, 0.0f); // a right-hand circle from the origin
    const float mu = car.controller->setup.tyre.lateralGrip;
    const float ideal = std::sqrt(mu * kGravity * radius);
    const float approach = 0.6f * ideal;
    // The allowance is 0.6 m, 1.5 m and 3 m for the radii used here; the 0.5 m floor matters only
    // below about 17 m.
    const float tolerance = std::max(0.5f, 0.03f * radius);
    float limit = 0.0f;
    range.RunUntil(car, 150.0f, [&](float t, VehicleInput& in) {
        Vector3 offset = car.position() - centre;
        offset.y = 0.0f;
        const float error = offset.Magnitude() - radius; // positive: outside the line
        // Up x offset points clockwise seen from above: at the start the offset is (-R, 0, 0) and
        // the tangent is +z, the car's own heading. Swapping the operands would send the driver
        // round the wrong way.
        const Vector3 tangent = Vector3::Cross(Vector3::Up, offset).Normalized();
        Vector3 heading = car.forward();
        heading.y = 0.0f;
        heading = heading.Normalized();
        // Signed angle from heading to tangent, positive when the tangent lies to the right, which
        // matches positive steering to the right.
        const float headingError =
            std::atan2(Vector3::Dot(Vector3::Cross(heading, tangent), Vector3::Up),
                       Vector3::Dot(heading, tangent)) *
            Rad2Deg;
        // The steering angle that rolls round the circle without slip, from the fixture's 2.6 m
        // wheelbase: about 7.4 degrees at 20 m and 1.5 at 100 m. It must follow the axle positions
        // if they change.
        const float feedForward = std::atan(2.6f / radius) * Rad2Deg;
        // The terms are in degrees, and 30 degrees maps to full steering. One metre outside the
        // line adds 4 degrees, or 0.13 of the input.
        in.steer =
            std::clamp((feedForward + 2.0f * headingError + 4.0f * error) / 30.0f, -1.0f, 1.0f);
        // The target first climbs by 3 m/s each second up to the approach speed, then from 8 s on
        // by only 0.3, slow enough for the cornering to stay near steady.
        const float target = std::min(approach, 2.0f + 3.0f * t) + 0.3f * std::max(0.0f, t - 8.0f);
        // Throttle alone holds the speed: it is full from 0.7 m/s below the target and closed from
        // 0.3 m/s above it.
        in.throttle = std::clamp(0.3f + (target - car.speed()), 0.0f, 1.0f);
        if (t > 8.0f && std::fabs(error) < tolerance) {
            limit = std::max(limit, car.speed());
        }
        // Running 15% wide ends the test, 3 m on the 20 m circle. Between the tolerance and this
        // point the run goes on but no longer raises the limit.
        return error > 0.15f * radius;
    });
    RecordProperty("limit_speed_m_per_s", std::to_string(limit));
    RecordProperty("ideal_speed_m_per_s", std::to_string(ideal));
    EXPECT_NEAR(limit, ideal, 0.1f * ideal)
        << "on a " << radius << " m circle the limit is " << limit
        << " m/s; sqrt(mu g R) = " << ideal << " m/s (ratio " << limit / ideal << ")";
}

std::string RadiusName(const ::testing::TestParamInfo<float>& param) {
    // GoogleTest names may not contain a decimal point, hence the cast; two radii with the same
    // whole metres would clash.
    return "Radius" + std::to_string(static_cast<int>(param.param));
}

INSTANTIATE_TEST_SUITE_P(Circles, CarCornering, ::testing::Values(20.0f, 50.0f, 100.0f),
                         RadiusName);

// A handbrake flick at 60 km/h, then countersteer (front wheels along the slide) and throttle
// (rear wheels spinning) hold the slide.
TEST(CarDriving, HandbrakeFlickHoldsADrift) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero, 0.0f, HandlingPreset::Raw));
    Launch(range, car, 60.0f);
    constexpr float kTarget = 28.0f;
    float previous = 0.0f;
    float sum = 0.0f;
    float least = 90.0f;
    float most = 0.0f;
    int samples = 0;
    range.Run(car, 8.0f, [&](float t, VehicleInput& in) {
        const float beta = DriftAngle(car);
        // Change per second since the previous frame; this holds because the callback runs once
        // per frame.
        const float rate = (beta - previous) / range.frame();
        previous = beta;
        in = {};
        if (t < 0.4f) {
            // Steering left throws the car into a slide to its right, which makes `beta` positive,
            // the sign the controller below expects.
            in.steer = -1.0f;
            in.handbrake = true;
        } else if (t < 0.6f) {
            in.steer = -0.5f;
            in.handbrake = true;
            in.throttle = 0.5f;
        } else {
            // Steering follows the slide, plus the excess over the target and a damping term. At a
            // steady 28 degrees it asks for 28, or 0.93 of full; at 20 it asks for only 12,
            // letting the angle grow again.
            const float countersteer = beta + (beta - kTarget) + 0.1f * rate;
            in.steer = std::clamp(countersteer / 30.0f, -1.0f, 1.0f);
            // Throttle is 0.6 on target, closes at 38 degrees and is full below about 21.
            in.throttle = std::clamp(0.6f + 0.06f * (kTarget - beta), 0.0f, 1.0f);
        }
        // The first 3 s, the flick and the controller's catch, are left out of the figures.
        if (t > 3.0f) {
            sum += std::fabs(beta);
            least = std::min(least, std::fabs(beta));
            most = std::max(most, std::fabs(beta));
            ++samples;
        }
        // Run continues on true, the opposite of RunUntil, where true ends the drive.
        return true;
    });
    const float mean = sum / static_cast<float>(std::max(samples, 1));
    RecordProperty("drift_mean_deg", std::to_string(mean));
    RecordProperty("drift_range_deg", std::to_string(least) + ".." + std::to_string(most));
    EXPECT_GE(mean, 20.0f) << "drift angle " << mean << " degrees (" << least << ".." << most
                           << ") over 5 s";
    EXPECT_LE(mean, 40.0f) << "drift angle " << mean << " degrees (" << least << ".." << most
                           << ") over 5 s";
    EXPECT_GT(least, 15.0f) << "the slide collapsed to " << least << " degrees";
    EXPECT_LT(most, 45.0f) << "the car spun (" << most << " degrees)";
}

// The same drive at a physics step of 0.02 s and of 0.005 s: the wheel loop's sub-steps keep
// the two within a few per cent of each other.
TEST(CarDriving, PhysicsStepDoesNotChangeTheDrive) {
    struct Result {
        float speedAtFive = 0.0f;
        Vector3 end;
        float path = 0.0f;
    };
    const auto drive = [](float step) {
        // Range keeps frames at 0.02 s for both steps, so both runs get the same inputs at the
        // same times, and the finer one takes four physics steps per frame.
        Range range(step);
        range.AddGround();
        Car car = range.AddCar(At(Vector3::Zero));
        Result result;
        Vector3 last = car.position();
        range.Run(car, 11.0f, [&](float t, VehicleInput& in) {
            in = {};
            if (t < 5.0f) {
                in.throttle = 1.0f;
            } else if (t < 8.0f) {
                in.throttle = 0.3f;
                in.steer = 0.25f;
            } else {
                in.brake = 1.0f;
            }
            // Zero marks the speed as not yet taken, so it is stored once, on the first frame from
            // 5 s on, before any steering has acted.
            if (result.speedAtFive == 0.0f && t >= 5.0f) {
                result.speedAtFive = car.speed();
            }
            // The path is summed frame by frame because the drive curves; the straight distance
            // would understate it.
            result.path += (car.position() - last).Magnitude();
            last = car.position();
            return true;
        });
        result.end = car.position();
        return result;
    };
    const Result coarse = drive(0.02f);
    const Result fine = drive(0.005f);
    const float apart = (coarse.end - fine.end).Magnitude();
    RecordProperty("speed_at_5s_m_per_s",
                   std::to_string(coarse.speedAtFive) + " / " + std::to_string(fine.speedAtFive));
    RecordProperty("end_apart_m", std::to_string(apart));
    EXPECT_NEAR(coarse.speedAtFive, fine.speedAtFive, 0.03f * fine.speedAtFive)
        << "speed after 5 s: " << coarse.speedAtFive << " m/s at 0.02 s, " << fine.speedAtFive
        << " m/s at 0.005 s";
    // The gap is judged against the distance driven: over a 200 m drive the ends may lie up to 6 m
    // apart.
    EXPECT_LT(apart, 0.03f * fine.path)
        << "the runs end " << apart << " m apart over a " << fine.path << " m drive";
}

} // namespace
} // namespace kit::vehicle
