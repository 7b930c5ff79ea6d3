// The car under abuse: drops, a wall, upside down, random inputs and a broken setup. Nothing
// may turn into NaN or infinity, and the chassis must ride on its wheels.

#include "VehicleFixture.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace kit::vehicle {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testing::At;
using testing::Car;
using testing::CarOptions;
using testing::IsFinite;
using testing::Range;

// Records what the car's body touches.
class ContactProbe final : public engine::Component {
public:
    int groundContacts = 0;
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (collision.gameObject != nullptr && collision.gameObject->name() == "Ground") {
            ++groundContacts;
        }
    }
};

// The first non-finite value of the car's state this frame, or an empty text.
std::string NonFinite(const Car& car) {
    std::ostringstream out;
    const auto check = [&out](const char* what, float value) {
        if (!std::isfinite(value) && out.str().empty()) {
            out << what << " = " << value;
        }
    };
    const auto checkVector = [&check](const char* what, const Vector3& v) {
        check(what, v.x);
        check(what, v.y);
        check(what, v.z);
    };
    checkVector("position", car.position());
    checkVector("velocity", car.velocity());
    checkVector("angular velocity", car.body->angularVelocity());
    const Quaternion r = car.object->transform().rotation();
    check("rotation", r.x + r.y + r.z + r.w);
    const VehicleController& v = *car.controller;
    check("speed", v.speedKmh());
    check("engine speed", v.engineRpm());
    check("steering", v.steerAngle());
    for (int i = 0; i < v.wheelCount(); ++i) {
        const WheelState& w = v.wheel(i);
        check("compression", w.compression);
        check("suspension force", w.suspensionForce);
        check("slip ratio", w.slipRatio);
        check("slip angle", w.slipAngle);
        check("tyre force", w.longitudinalForce + w.lateralForce);
        check("wheel spin", w.angularVelocity + w.spinAngle);
        checkVector("wheel centre", w.center);
    }
    return out.str();
}

// Lowest point of the test car's body box above y = 0.
float BodyClearance(const Car& car) {
    const engine::Transform& t = car.object->transform();
    float lowest = std::numeric_limits<float>::infinity();
    for (float x : {-0.9f, 0.9f}) {
        for (float z : {-2.2f, 2.2f}) {
            lowest = std::min(lowest, t.TransformPoint(Vector3(x, testing::kBodyBottom, z)).y);
        }
    }
    return lowest;
}

class CarDropped : public ::testing::TestWithParam<float> {};

// A hard landing is taken by the suspension (its force limit is far above the static load),
// not by the body hitting the ground.
TEST_P(CarDropped, LandsOnItsWheels) {
    const float height = GetParam();
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3(0.0f, height, 0.0f)));
    auto* probe = car.object->AddComponent<ContactProbe>();
    float clearance = std::numeric_limits<float>::infinity();
    range.Run(car, 4.0f, [&](float, VehicleInput&) {
        clearance = std::min(clearance, BodyClearance(car));
        return true;
    });
    RecordProperty("least_body_clearance_m", std::to_string(clearance));
    EXPECT_EQ(probe->groundContacts, 0) << "the body touched the ground after a " << height
                                        << " m drop (least clearance " << clearance << " m)";
    EXPECT_GT(clearance, 0.0f);
    EXPECT_LT(car.speed(), 0.01f) << "still moving " << car.speed() << " m/s after landing";
    EXPECT_EQ(NonFinite(car), "");
}

INSTANTIATE_TEST_SUITE_P(Heights, CarDropped, ::testing::Values(1.0f, 2.0f, 3.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                             return std::to_string(static_cast<int>(param.param)) + "m";
                         });

struct Extreme {
    const char* name;
    // Builds the scene around the car options and returns the options for the car.
    std::function<testing::CarOptions(Range&)> scene;
    // Drives the car; `rng` for the fuzzing.
    std::function<void(float, VehicleInput&, std::mt19937&)> drive;
    float seconds;
};

class CarInExtremes : public ::testing::TestWithParam<Extreme> {};

TEST_P(CarInExtremes, StaysFinite) {
    const Extreme& c = GetParam();
    Range range;
    Car car = range.AddCar(c.scene(range));
    std::mt19937 rng(7);
    std::string failure;
    float when = 0.0f;
    range.Run(car, c.seconds, [&](float t, VehicleInput& in) {
        c.drive(t, in, rng);
        if (failure.empty()) {
            failure = NonFinite(car);
            when = t;
        }
        return failure.empty();
    });
    EXPECT_EQ(failure, "") << "at t = " << when << " s";
    EXPECT_EQ(car.controller->nonFiniteCount(), 0);
}

void Fuzz(float, VehicleInput& in, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (unit(rng) < 0.1f) { // a new input about every 0.2 s
        in.throttle = unit(rng) < 0.7f ? unit(rng) : 0.0f;
        in.brake = unit(rng) < 0.3f ? unit(rng) : 0.0f;
        in.steer = 2.0f * unit(rng) - 1.0f;
        in.handbrake = unit(rng) < 0.15f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, CarInExtremes,
    ::testing::Values(
        Extreme{"FuzzedInputsOverRamps",
                [](Range& range) {
                    range.AddGround();
                    for (int i = 0; i < 12; ++i) {
                        const float angle = static_cast<float>(i) * 30.0f;
                        const Quaternion turn = Quaternion::Euler(-12.0f, angle, 0.0f);
                        range.AddBox("Ramp",
                                     Quaternion::Euler(0.0f, angle, 0.0f) *
                                         Vector3(0.0f, 0.0f, 25.0f),
                                     Vector3(4.0f, 0.4f, 8.0f), turn);
                    }
                    return At(Vector3::Zero);
                },
                Fuzz, 40.0f},
        Extreme{"WallAtFullThrottle",
                [](Range& range) {
                    range.AddGround();
                    range.AddBox("Wall", Vector3(0.0f, 3.0f, 120.0f), Vector3(20.0f, 3.0f, 1.0f));
                    return At(Vector3::Zero);
                },
                [](float time, VehicleInput& in, std::mt19937&) {
                    in.throttle = 1.0f;
                    in.steer = time > 8.0f ? 0.6f : 0.0f;
                },
                12.0f},
        Extreme{"UpsideDownDrop",
                [](Range& range) {
                    range.AddGround();
                    testing::CarOptions options = At(Vector3(0.0f, 2.5f, 0.0f));
                    options.rotation = Quaternion::Euler(0.0f, 0.0f, 180.0f);
                    return options;
                },
                [](float time, VehicleInput& in, std::mt19937& rng) {
                    Fuzz(time, in, rng);
                    in.throttle = 1.0f;
                },
                6.0f},
        Extreme{"ThreeMetreDropFlatOut",
                [](Range& range) {
                    range.AddGround();
                    testing::CarOptions options = At(Vector3(0.0f, 3.0f, 0.0f));
                    options.rotation = Quaternion::Euler(8.0f, 0.0f, -10.0f);
                    return options;
                },
                [](float, VehicleInput& in, std::mt19937&) {
                    in.throttle = 1.0f;
                    in.steer = -1.0f;
                    in.handbrake = true;
                },
                5.0f},
        Extreme{"NoGround", [](Range&) { return At(Vector3(0.0f, 50.0f, 0.0f)); },
                [](float time, VehicleInput& in, std::mt19937& rng) { Fuzz(time, in, rng); },
                3.0f}),
    [](const ::testing::TestParamInfo<Extreme>& param) { return std::string(param.param.name); });

// A setup value that is not a number must not spread into the body: the force is zeroed and
// the car says so once.
TEST(CarGuards, NonFiniteForcesAreZeroedAndLogged) {
    Range range;
    range.AddGround();
    testing::CarOptions options = At(Vector3(0.0f, 0.3f, 0.0f));
    options.configure = [](VehicleController& car) {
        car.setup.suspension.bumpDamping = std::numeric_limits<float>::quiet_NaN();
    };
    Car car = range.AddCar(options);
    std::string failure;
    range.Run(car, 2.0f, [&](float, VehicleInput& in) {
        in.throttle = 0.5f;
        if (failure.empty()) {
            failure = NonFinite(car);
        }
        return true;
    });
    EXPECT_EQ(failure, "");
    EXPECT_GT(car.controller->nonFiniteCount(), 0);
    EXPECT_TRUE(
        range.engine().log().Contains("non-finite suspension force", engine::LogLevel::Warning));
}

// Warning lines about the car being put back on the road.
int RecoveryLines(Range& range) {
    int lines = 0;
    for (const engine::LogEntry& entry : range.engine().log().Entries()) {
        if (entry.level == engine::LogLevel::Warning &&
            entry.text.find("put back where it last stood") != std::string::npos) {
            ++lines;
        }
    }
    return lines;
}

struct Corruption {
    const char* name;
    std::function<void(engine::Rigidbody&)> apply;
};

class CarCorrupted : public ::testing::TestWithParam<Corruption> {};

// Whatever breaks the body's state, the car is back where it last stood on its wheels, upright
// and at rest, by the physics step after it shows; only the first time is logged. A force from
// other code reaches the body in the world's step, so its damage shows one step later.
TEST_P(CarCorrupted, IsPutBackOnTheRoad) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero));
    const auto driveOn = [](float, VehicleInput& in) {
        in.throttle = 0.6f;
        in.steer = 0.3f;
        return true;
    };
    for (int round = 1; round <= 2; ++round) {
        range.Run(car, 2.0f, driveOn);
        const Vector3 before = car.position();
        const float travel = car.speed() * range.frame();
        GetParam().apply(*car.body);
        car.controller->SetInput({});
        range.engine().RunFrame();
        range.engine().RunFrame();
        EXPECT_EQ(NonFinite(car), "") << "round " << round;
        EXPECT_EQ(car.controller->recoveryCount(), round);
        // The last pose with every wheel down is the step before the corruption.
        EXPECT_LT((car.position() - before).Magnitude(), travel + 0.05f) << "round " << round;
        EXPECT_GT(car.up().y, 0.99f) << "round " << round;
        EXPECT_LT(car.speed(), 0.3f) << "round " << round;
    }
    EXPECT_EQ(RecoveryLines(range), 1);
    EXPECT_TRUE(range.engine().log().Contains("not a finite number", engine::LogLevel::Warning));
    // And it drives on from there.
    range.Run(car, 1.0f, driveOn);
    EXPECT_TRUE(car.controller->grounded());
    EXPECT_GT(car.speed(), 1.0f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    States, CarCorrupted,
    ::testing::Values(
        Corruption{"Position",
                   [](engine::Rigidbody& b) { b.SetPosition(Vector3(kNaN, 0.0f, 0.0f)); }},
        Corruption{"Rotation",
                   [](engine::Rigidbody& b) { b.SetRotation(Quaternion(0.0f, kNaN, 0.0f, 1.0f)); }},
        Corruption{"Velocity",
                   [](engine::Rigidbody& b) { b.SetVelocity(Vector3(0.0f, 0.0f, kInf)); }},
        Corruption{"AngularVelocity",
                   [](engine::Rigidbody& b) { b.SetAngularVelocity(Vector3(kNaN, 0.0f, 0.0f)); }},
        Corruption{"ForceFromOtherCode",
                   [](engine::Rigidbody& b) { b.AddForce(Vector3(0.0f, kNaN, 0.0f)); }}),
    [](const ::testing::TestParamInfo<Corruption>& param) {
        return std::string(param.param.name);
    });

// Off the end of the world: once it has fallen 50 m below the edge it last stood on, the car is
// back on that edge, at rest.
TEST(CarGuards, ACarFallenOutOfTheWorldIsPutBackOnTheRoad) {
    Range range;
    range.AddPlane("Ground", Vector3(0.0f, 0.0f, -10.0f), 40.0f, 40.0f);
    Car car = range.AddCar(At(Vector3::Zero));
    float lowest = 0.0f;
    const float limit = range.RunUntil(car, 12.0f, [&](float, VehicleInput& in) {
        // Flat out until the car leaves the platform, then hands off.
        in.throttle = car.position().z < 30.0f ? 1.0f : 0.0f;
        lowest = std::min(lowest, car.position().y);
        return car.controller->recoveryCount() > 0;
    });
    ASSERT_LT(limit, 12.0f) << "never put back; lowest " << lowest << " m";
    EXPECT_LT(lowest, -VehicleController::kFallLimit + 2.0f) << "put back before it fell";
    EXPECT_NEAR(car.position().y, 0.0f, 0.1f);
    EXPECT_GT(car.position().z, 20.0f);
    EXPECT_LT(car.position().z, 30.0f);
    EXPECT_EQ(RecoveryLines(range), 1);
    EXPECT_TRUE(range.engine().log().Contains("fell out of the world", engine::LogLevel::Warning));
    range.Run(car, 2.0f);
    EXPECT_EQ(car.controller->recoveryCount(), 1);
    EXPECT_TRUE(car.controller->grounded());
    EXPECT_LT(car.speed(), 0.05f);
    EXPECT_EQ(NonFinite(car), "");
}

// A car left on its side or its roof lies still with no wheel on the ground; after a few seconds
// it is set back on its wheels where it lay, facing the way it pointed, once.
TEST(CarGuards, AnOverturnedCarIsSetBackOnItsWheels) {
    struct Pose {
        const char* name;
        float roll;
        float height;
    };
    for (const Pose pose : {Pose{"side", 90.0f, 1.0f}, Pose{"roof", 180.0f, 1.5f}}) {
        SCOPED_TRACE(pose.name);
        Range range;
        range.AddGround();
        CarOptions options = At(Vector3(0.0f, pose.height, 0.0f));
        options.rotation = Quaternion::Euler(0.0f, 30.0f, pose.roll);
        Car car = range.AddCar(options);
        range.Run(car, 2.0f);
        EXPECT_EQ(car.controller->rightedCount(), 0) << "righted before it lay still";
        EXPECT_LT(car.up().y, VehicleController::kOverturnedUp);
        const float limit = range.RunUntil(
            car, 6.0f, [&](float, VehicleInput&) { return car.controller->rightedCount() > 0; });
        ASSERT_LT(limit, 6.0f) << "never righted";
        range.Run(car, 2.0f);
        EXPECT_EQ(car.controller->rightedCount(), 1);
        EXPECT_TRUE(car.controller->grounded());
        EXPECT_GT(car.up().y, 0.99f);
        EXPECT_NEAR(car.yaw(), 30.0f, 3.0f);
        EXPECT_LT(car.speed(), 0.05f);
        EXPECT_TRUE(range.engine().log().Contains("it lay overturned", engine::LogLevel::Info));
        EXPECT_EQ(NonFinite(car), "");
    }
}

// Colliders of the car's own body across the wheels' rays (here an undertray on the same
// layer as the ground) are not ground: the car still rests at its design height.
TEST(CarGuards, WheelRaysIgnoreTheCarsOwnColliders) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3(0.0f, 0.02f, 0.0f)));
    {
        engine::Engine::BuildScope scope(range.engine());
        engine::GameObject* tray =
            range.engine().CreateObject("Undertray", &car.object->transform());
        tray->transform().SetLocalPosition(Vector3(0.0f, 0.42f, 0.0f));
        tray->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.9f, 0.04f, 4.0f));
    }
    range.Run(car, 3.0f);
    const VehicleController& v = *car.controller;
    for (int i = 0; i < v.wheelCount(); ++i) {
        EXPECT_NEAR(v.wheel(i).compression, v.setup.suspension.droopTravel, 0.005f)
            << "wheel " << i;
    }
    EXPECT_NEAR(car.position().y, 0.0f, 0.005f);
}

} // namespace
} // namespace kit::vehicle
