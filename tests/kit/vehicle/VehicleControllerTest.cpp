// What the game reads of the car and tells it: the active player car, the collision
// notification, fitment and camber, presets, pedals and read-outs, and set-up errors.

#include "VehicleFixture.h"

#include "engine/log/Log.h"
#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kit::vehicle {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Rad2Deg;
using testing::At;
using testing::Car;
using testing::Range;

// Each step changes one thing and reads the answer back: b was added last and leads, a takes over
// while b is off, b leads again once enabled, and MakeActive puts a in front although b is still
// enabled.
TEST(ActivePlayerCar, IsTheLastEnabledPlayerCar) {
    Range range;
    range.AddGround();
    Car a = range.AddCar(At(Vector3(-5.0f, 0.0f, 0.0f)));
    Car b = range.AddCar(At(Vector3(5.0f, 0.0f, 0.0f)));
    testing::CarOptions options = At(Vector3(15.0f, 0.0f, 0.0f));
    options.configure = [](VehicleController& car) { car.playerCar = false; };
    // Added after a and b, so it would come out as the active car if the playerCar flag were
    // ignored.
    range.AddCar(options); // traffic: never the player's
    range.engine().RunFrame();
    EXPECT_EQ(VehicleController::Active(range.engine()), b.controller);

    b.controller->SetEnabled(false);
    EXPECT_EQ(VehicleController::Active(range.engine()), a.controller);
    b.controller->SetEnabled(true);
    EXPECT_EQ(VehicleController::Active(range.engine()), b.controller);
    a.controller->MakeActive();
    EXPECT_EQ(VehicleController::Active(range.engine()), a.controller);

    range.engine().Destroy(a.object);
    range.engine().Destroy(b.object);
    // A frame runs between the Destroy calls and the check, so the cars are gone by the time
    // Active is asked. With no player car left the answer is null, which callers have to handle.
    range.engine().RunFrame();
    EXPECT_EQ(VehicleController::Active(range.engine()), nullptr);
}

// Two cars run the same course 30 m apart, each toward its own wall, so the non-player car has a
// crash of its own that must not show up among the player's hits.
TEST(ActivePlayerCar, RaisesTheCollisionNotificationWithTheOtherObject) {
    Range range;
    range.AddGround();
    engine::GameObject* wall =
        range.AddBox("Wall", Vector3(0.0f, 2.0f, 12.0f), Vector3(10.0f, 2.0f, 1.0f));
    Car player = range.AddCar(At(Vector3::Zero));
    testing::CarOptions options = At(Vector3(30.0f, 0.0f, 0.0f));
    options.configure = [](VehicleController& car) { car.playerCar = false; };
    Car other = range.AddCar(options);
    range.AddBox("OtherWall", Vector3(30.0f, 2.0f, 12.0f), Vector3(10.0f, 2.0f, 1.0f));

    // Declared after the range and therefore destroyed before it. The listener holds a reference
    // to this vector, so it is removed below before the vector goes out of scope.
    std::vector<std::string> hits;
    const auto id =
        VehicleController::PlayerCollision(range.engine())
            .AddListener([&](VehicleController& car, const engine::Collision& collision) {
                EXPECT_EQ(&car, player.controller);
                hits.push_back(collision.gameObject->name());
            });
    range.Run(player, 4.0f, [&](float, VehicleInput& in) {
        in.throttle = 1.0f;
        // The same throttle is passed on to the second car by hand, since the run is given the
        // player's car.
        other.controller->SetInput(in);
        return true;
    });
    VehicleController::PlayerCollision(range.engine()).RemoveListener(id);
    EXPECT_FALSE(hits.empty()) << "the player's car never reported the wall";
    // Stricter than looking for the wall once: a report of the ground, of OtherWall or of the
    // other car would fail here as well.
    for (const std::string& name : hits) {
        EXPECT_EQ(name, wall->name());
    }
}

// The mounts give the wheel centres at rest; the saved fitment moves them (ride height,
// offset) and scales the wheels.
TEST(CarFitment, MovesTheWheelsAndChangesTheRideHeight) {
    struct Case {
        const char* what;
        WheelFitment fitment;
        float carHeight;   // where the car's origin rests above the ground
        float wheelX;      // |x| of the wheel centres in the car
        float wheelRadius; // rolling radius
    };
    WheelFitment raised;
    raised.rideHeight = testing::kWheelHeight + 0.05f; // mounts up: the body sits lower
    WheelFitment wide;
    wide.offset = 0.9f;
    WheelFitment big;
    big.size = 1.1f;
    const float radius = VehicleSetup{}.wheel.radius;
    // A larger wheel lifts its centre, and the car with it, by the growth in radius: a 0.30 m
    // wheel at size 1.1 has a radius of 0.33 m, and the car rests 0.03 m higher. Mounts moved up
    // by 0.05 m lower the body by as much, because the wheel centre stays one radius above the
    // ground.
    for (const Case& c : {Case{"as built", WheelFitment{}, 0.0f, testing::kHalfTrack, radius},
                          Case{"ride height", raised, -0.05f, testing::kHalfTrack, radius},
                          Case{"offset", wide, 0.0f, 0.9f, radius},
                          Case{"size", big, 0.1f * radius, testing::kHalfTrack, 1.1f * radius}}) {
        Range range;
        range.AddGround();
        // The car starts 0.1 m up and has three seconds to settle, so the height measured is where
        // the suspension comes to rest and not where the car was placed.
        testing::CarOptions options = At(Vector3(0.0f, 0.1f, 0.0f));
        options.configure = [&c](VehicleController& car) { car.SetFitment(c.fitment, c.fitment); };
        Car car = range.AddCar(options);
        range.Run(car, 3.0f);
        EXPECT_NEAR(car.position().y, c.carHeight, 0.003f) << c.what;
        for (int i = 0; i < car.controller->wheelCount(); ++i) {
            const WheelState& w = car.controller->wheel(i);
            // Measured in the car's own space, so that neither the ride height nor a small tilt of
            // the body affects the sideways distance. The left wheels have negative x, hence the
            // absolute value below.
            const Vector3 local = car.object->transform().InverseTransformPoint(w.center);
            EXPECT_NEAR(std::fabs(local.x), c.wheelX, 1e-3f) << c.what << ", wheel " << i;
            EXPECT_FLOAT_EQ(w.radius, c.wheelRadius) << c.what << ", wheel " << i;
        }
    }
}

// The wheel models follow the wheels: steered, spun, and tilted by the road camber, the
// steered wheels by the front fitment and the handbrake wheels by the rear one. Shown on the
// model itself, or on the mount with the model keeping its own local rotation and scale (here
// the right-hand models turned to face out, and widened).
class WheelModels : public ::testing::TestWithParam<bool> {};

TEST_P(WheelModels, SteerSpinAndTakeTheCamber) {
    const bool turnMount = GetParam();
    Range range;
    range.AddGround();
    std::vector<engine::Transform*> models;
    const Quaternion facingOut = Quaternion::Euler(0.0f, 180.0f, 0.0f);
    const Vector3 widened(1.25f, 1.0f, 1.0f);
    testing::CarOptions options = At(Vector3::Zero);
    // Runs once per car and adds the models in the order of car.wheels, so models[i] below belongs
    // to wheel(i). That pairing depends on all four mounts being found.
    options.configure = [&](VehicleController& car) {
        for (WheelSetup& wheel : car.wheels) {
            engine::Transform* mount = car.transform().Find(wheel.mountName);
            engine::GameObject* model = car.engine().CreateObject(wheel.mountName + "Model", mount);
            if (turnMount) {
                if (mount->localPosition().x > 0.0f) {
                    model->transform().SetLocalRotation(facingOut);
                }
                model->transform().SetLocalScale(widened);
            }
            wheel.visual = &model->transform();
            wheel.turnMount = turnMount;
            models.push_back(&model->transform());
        }
        WheelFitment front;
        front.camber = -5.0f;
        WheelFitment rear;
        rear.camber = -2.0f;
        car.SetFitment(front, rear);
    };
    Car car = range.AddCar(options);
    range.Run(car, 1.0f);
    const engine::Transform& body = car.object->transform();
    // Front left (index 0) and front right (1): tops toward the car by 5 degrees; the rears
    // (2 left, 3 right) by 2.
    const auto tilt = [&](int i) {
        const Vector3 up =
            body.InverseTransformDirection(models[static_cast<std::size_t>(i)]->up());
        // Sideways lean in the body's frame, positive toward +x. The left wheels sit at negative
        // x, so a camber of -5 reads as +5 there and as -5 on the right. This has to be read
        // before the car drives off, because rolling turns the model's up axis too.
        return std::atan2(up.x, up.y) * Rad2Deg;
    };
    EXPECT_NEAR(tilt(0), 5.0f, 0.1f) << "front left leans in (toward +x)";
    EXPECT_NEAR(tilt(1), -5.0f, 0.1f) << "front right leans in (toward -x)";
    EXPECT_NEAR(tilt(2), 2.0f, 0.1f);
    EXPECT_NEAR(tilt(3), -2.0f, 0.1f);
    EXPECT_FLOAT_EQ(car.controller->wheel(1).camber, -5.0f);
    EXPECT_FLOAT_EQ(car.controller->wheel(3).camber, -2.0f);

    // Taken from a rear wheel, which does not steer, so a later change of direction within the
    // body comes from the wheel rolling.
    const Vector3 restForward = body.InverseTransformDirection(models[2]->forward());
    range.Run(car, 1.5f, [](float, VehicleInput& in) {
        in.throttle = 0.3f;
        in.steer = 1.0f;
        return true;
    });
    // The axle (the model's right axis, either way along it) shows the steering whatever the
    // spin and camber.
    const Vector3 axle = body.InverseTransformDirection(models[1]->right());
    // A wheel steered right by 10 degrees has its axle along (0.985, 0, -0.174), and -z/x gives
    // tan 10. A model turned to face out has both signs flipped and the same ratio, which is why
    // this uses atan and not atan2. Camber shortens x and z alike and cancels out.
    const float steer = std::atan(-axle.z / axle.x) * Rad2Deg;
    const float wheelSteer = car.controller->wheel(1).steerAngle;
    EXPECT_NEAR(steer, wheelSteer, 0.5f);
    EXPECT_GT(wheelSteer, 5.0f) << "the model turns right";
    EXPECT_NE(car.controller->wheel(2).spinAngle, 0.0f) << "the rear wheels roll";
    const Vector3 rolledForward = body.InverseTransformDirection(models[2]->forward());
    // A dot product of 0.999 is a turn of about 2.6 degrees, so the model must have moved visibly
    // from its rest pose.
    EXPECT_LT(Vector3::Dot(restForward, rolledForward), 0.999f) << "the rear model rolls";
    // The model sits on the wheel's centre.
    EXPECT_LT((models[2]->position() - car.controller->wheel(2).center).Magnitude(), 1e-3f);
    if (turnMount) {
        for (engine::Transform* model : models) {
            const bool right = model->parent()->localPosition().x > 0.0f;
            const Quaternion own = right ? facingOut : Quaternion::Identity;
            // A quaternion and its negative are the same rotation, so the sign of the dot product
            // is dropped.
            EXPECT_GT(std::fabs(Quaternion::Dot(model->localRotation(), own)), 0.9999f)
                << model->gameObject().name() << " keeps its own rotation";
            EXPECT_EQ(model->localScale(), widened) << model->gameObject().name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TurnShownOn, WheelModels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Mount" : "Model");
                         });

// Starting from Raw shows that a rejected id leaves the preset alone: a fallback to Assisted would
// fail for 2, 9 and -1. For id 1 the preset does not change, so there the return value is what
// counts.
TEST(CarPreset, MapsTheSavedPhysicsPresetId) {
    struct Case {
        int id;
        bool accepted;
        HandlingPreset result; // starting from Raw
    };
    for (const Case c :
         {Case{0, true, HandlingPreset::Assisted}, Case{1, true, HandlingPreset::Raw},
          Case{2, false, HandlingPreset::Raw}, Case{9, false, HandlingPreset::Raw},
          Case{-1, false, HandlingPreset::Raw}}) {
        Range range;
        Car car = range.AddCar(At(Vector3::Zero, 0.0f, HandlingPreset::Raw));
        EXPECT_EQ(car.controller->SetPresetId(c.id), c.accepted) << c.id;
        EXPECT_EQ(car.controller->preset(), c.result) << c.id;
    }
}

TEST(CarPedals, BrakeHeldAtStandstillReversesUnlessParkedAndThrottleGoesBackToFirst) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero));
    range.Run(car, 0.5f);
    // Brake and handbrake held together: parked, not asking for reverse.
    range.Run(car, 2.0f, [](float, VehicleInput& in) {
        in = {};
        in.brake = 1.0f;
        in.handbrake = true;
        return true;
    });
    EXPECT_EQ(car.controller->gear(), 1);
    EXPECT_NEAR(car.controller->forwardSpeed(), 0.0f, 0.05f);
    // The whole input is assigned afresh, so the handbrake of the parked phase is no longer held
    // and the brake alone now asks for reverse.
    range.Run(car, 3.0f, [](float, VehicleInput& in) {
        in = {};
        in.brake = 1.0f;
        return true;
    });
    EXPECT_EQ(car.controller->gear(), -1);
    EXPECT_LT(car.controller->forwardSpeed(), -2.0f) << "backing up";
    range.Run(car, 4.0f, [](float, VehicleInput& in) {
        in = {};
        in.throttle = 1.0f;
        return true;
    });
    // The car may have shifted up during the four seconds, so any forward gear will do.
    EXPECT_GE(car.controller->gear(), 1);
    EXPECT_GT(car.controller->forwardSpeed(), 5.0f);
}

// NaN needs its own case because comparisons with it are false, and a plain clamp could let it
// through. The fields are throttle, brake, steer and handbrake: 7 comes back as 1 and -3 as -1.
TEST(CarPedals, InputIsClampedAndNonFiniteReadsAsZero) {
    Range range;
    Car car = range.AddCar(At(Vector3::Zero));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    car.controller->SetInput({nan, 7.0f, -3.0f, true});
    const VehicleInput& in = car.controller->input();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    EXPECT_TRUE(in.handbrake);
}

TEST(CarReadOuts, SpeedEngineGearAndWheelSlip) {
    Range range;
    range.AddGround();
    Car car = range.AddCar(At(Vector3::Zero, 0.0f, HandlingPreset::Raw));
    range.Run(car, 0.5f);
    float spinning = 0.0f;
    range.Run(car, 0.5f, [&](float, VehicleInput& in) {
        in.throttle = 1.0f;
        // Keeps the largest slip of the launch, since the wheels may have regained grip by the end
        // of the run. A combined slip of 1 is the peak of the tyre curve.
        spinning = std::max(spinning, car.controller->wheel(2).combinedSlip);
        return true;
    });
    EXPECT_GT(spinning, 1.0f) << "a raw launch spins the rear wheels past their grip";
    range.Run(car, 4.0f, [](float, VehicleInput& in) {
        in.throttle = 1.0f;
        return true;
    });
    const VehicleController& v = *car.controller;
    EXPECT_NEAR(v.speedKmh(), car.speed() * 3.6f, 0.01f);
    EXPECT_NEAR(v.forwardSpeed(), car.speed(), 0.05f);
    EXPECT_GE(v.gear(), 2);
    EXPECT_GT(v.engineRpm(), v.setup.engine.idleRpm);
    // The limit leaves 200 rpm above the redline for overshoot.
    EXPECT_LE(v.engineRpm(), v.setup.engine.redlineRpm + 200.0f);
    for (int i = 0; i < v.wheelCount(); ++i) {
        EXPECT_TRUE(v.wheel(i).grounded) << i;
        // A rolling wheel's rim speed matches the road speed. At 20 m/s it may differ by 2 m/s,
        // which leaves room for the slip of the wheels under power.
        EXPECT_NEAR(v.wheel(i).angularVelocity * v.wheel(i).radius, car.speed(), 0.1f * car.speed())
            << i;
    }
    EXPECT_TRUE(v.grounded());
}

TEST(CarSetUpErrors, AreReportedAndTheRestStillWorks) {
    Range range;
    range.AddGround();
    testing::CarOptions options = At(Vector3::Zero);
    options.configure = [](VehicleController& car) { car.wheels[3].mountName = "NoSuchMount"; };
    Car car = range.AddCar(options);
    range.engine().RunFrame();
    EXPECT_TRUE(range.engine().log().Contains("NoSuchMount", engine::LogLevel::Error));
    // The wheel without a mount is dropped and the other three stay, so index 3 is now one past
    // the end.
    EXPECT_EQ(car.controller->wheelCount(), 3);
    // An index out of range still yields a readable state, not on the ground, and logs an error,
    // so the caller gets a usable reference.
    const WheelState& none = car.controller->wheel(3);
    EXPECT_FALSE(none.grounded);
    EXPECT_TRUE(range.engine().log().Contains("index 3 is out of range", engine::LogLevel::Error));

    engine::GameObject* bare = range.engine().CreateObject("Bare");
    bare->AddComponent<VehicleController>();
    range.engine().RunFrame();
    EXPECT_TRUE(range.engine().log().Contains("needs a Rigidbody", engine::LogLevel::Error));
}

} // namespace
} // namespace kit::vehicle
