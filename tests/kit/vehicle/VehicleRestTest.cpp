// The car left alone: it must settle at its design ride height and stay put, on the level and
// on slopes, and it must not climb what is too steep to grip.

#include "VehicleFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

namespace kit::vehicle {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testing::At;
using testing::Car;
using testing::Range;

struct RestCase {
    float grade;
    float yaw; // 0 facing uphill, 180 downhill, 90 across the slope
};

std::string Name(const ::testing::TestParamInfo<RestCase>& info) {
    return "Grade" + std::to_string(static_cast<int>(info.param.grade * 100.0f)) + "Yaw" +
           std::to_string(static_cast<int>(info.param.yaw));
}

class CarAtRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(CarAtRest, SettlesAtStaticSagAndDoesNotCreep) {
    const RestCase c = GetParam();
    Range range;
    range.AddSlope(c.grade);
    const Quaternion slope = Quaternion::Euler(-std::atan(c.grade) * engine::Mathf::Rad2Deg, 0, 0);
    testing::CarOptions options = At(slope * Vector3(0.0f, 0.02f, 0.0f));
    options.rotation = slope * Quaternion::Euler(0.0f, c.yaw, 0.0f);
    Car car = range.AddCar(options);

    range.Run(car, 3.0f);
    const float speed = car.speed();
    EXPECT_LT(speed, 0.01f) << "speed after 3 s: " << speed << " m/s";
    const Vector3 settled = car.position();
    bool slept = false;
    range.Run(car, 10.0f, [&](float, VehicleInput&) {
        slept = slept || car.body->IsSleeping();
        return true;
    });
    const float creep = (car.position() - settled).Magnitude();
    EXPECT_LT(creep, 0.02f) << "crept " << creep * 1000.0f << " mm in 10 s";
    EXPECT_FALSE(slept) << "the body went to sleep";

    // The wheel mounts mark the rest position: the mean compression is the droop travel, so
    // the spring deflection matches the static sag (load / rate).
    const VehicleController& v = *car.controller;
    float compression = 0.0f;
    for (int i = 0; i < v.wheelCount(); ++i) {
        ASSERT_TRUE(v.wheel(i).grounded) << "wheel " << i;
        compression += v.wheel(i).compression / static_cast<float>(v.wheelCount());
    }
    const float offset = compression - v.setup.suspension.droopTravel;
    RecordProperty("speed_after_3s_m_per_s", std::to_string(speed));
    RecordProperty("creep_10s_mm", std::to_string(creep * 1000.0f));
    RecordProperty("sag_offset_mm", std::to_string(offset * 1000.0f));
    EXPECT_LT(std::fabs(offset), 0.005f)
        << "mean spring deflection differs from the static sag by " << offset * 1000.0f << " mm";
}

INSTANTIATE_TEST_SUITE_P(LevelAndSlopes, CarAtRest,
                         ::testing::Values(RestCase{0.0f, 0.0f}, RestCase{0.1f, 0.0f},
                                           RestCase{0.1f, 180.0f}, RestCase{0.1f, 90.0f},
                                           RestCase{0.2f, 0.0f}, RestCase{0.2f, 180.0f},
                                           RestCase{0.2f, 90.0f}),
                         Name);

// Wheels on a surface steeper than the grip limit (30 degrees) get no grip: the car slides
// down instead of clinging to walls; just below the limit the brakes hold it.
TEST(CarOnSteepSlope, GripsBelowTheLimitAndSlidesAboveIt) {
    struct Case {
        float degrees;
        bool holds;
    };
    for (const Case c : {Case{25.0f, true}, Case{35.0f, false}}) {
        Range range;
        const float grade = std::tan(c.degrees * engine::Mathf::Deg2Rad);
        range.AddSlope(grade);
        const Quaternion slope = Quaternion::Euler(-c.degrees, 0, 0);
        testing::CarOptions options = At(slope * Vector3(0.0f, 0.02f, 0.0f));
        options.rotation = slope;
        Car car = range.AddCar(options);
        range.Run(car, 2.0f);
        if (c.holds) {
            EXPECT_LT(car.speed(), 0.01f) << c.degrees << " degrees: " << car.speed() << " m/s";
        } else {
            EXPECT_GT(car.speed(), 2.0f) << c.degrees << " degrees: " << car.speed() << " m/s";
            EXPECT_FALSE(car.controller->wheel(0).grip);
        }
    }
}

} // namespace
} // namespace kit::vehicle
