// Ten simulated minutes of driving in each driving scene, through its traffic: stretches on the
// autopilot alternate with stretches of random input on the game controller (pedals, steering,
// handbrake, whatever a player might do). The car never leaves the world through the road and
// no car ever holds a position, rotation or velocity that is not a finite number, so the
// vehicle's guard never has to put the player back.

#include "LobbyPlayFixture.h"
#include "RandomPad.h"

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "kit/traffic/Autopilot.h"
#include "kit/traffic/TrafficSystem.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace content::test {
namespace {

struct Drive {
    const char* name;
    int scene;
    /// Below this height the car would have fallen out of the world.
    float floor;
};

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Whether the object's pose, and its body's motion when it has one, are finite numbers.
bool Sound(const engine::GameObject& object) {
    const engine::Transform& t = object.transform();
    if (!Finite(t.position()) || !Finite(t.rotation())) {
        return false;
    }
    const auto* body = object.GetComponent<engine::Rigidbody>();
    return body == nullptr || (Finite(body->velocity()) && Finite(body->angularVelocity()));
}

class EndurancePlay : public LobbyPlay, public ::testing::WithParamInterface<Drive> {
protected:
    void RandomInput(engine::Random& random) { PressRandomPad(engine().input(), random); }
    void ReleaseInput() { ReleasePad(engine().input()); }
};

TEST_P(EndurancePlay, TenMinutesOfAutopilotAndRandomInputKeepEveryCarSoundAndOnTheRoad) {
    const Drive drive = GetParam();
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    // The ranked runs drive with 20 cars; the free ride keeps its 30.
    game::ChangeTrafficRank::AmountTraffic(engine()) = 20;
    Play("load " + std::to_string(drive.scene) + "\nwait 2\n");
    kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine());
    ASSERT_NE(car, nullptr);
    auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    auto* autopilot = car->gameObject().AddComponent<kit::traffic::Autopilot>();
    // Random driving ends up anywhere (a car park, the verge of the ring road): the autopilot
    // finds its way back from further than it would take over a car on the road.
    autopilot->settings.lockDistance = 80.0f;

    engine::Random random(20261223);
    constexpr int kFramesPerStretch = 60 * 20; // 20 s
    constexpr int kStretches = 30;             // 10 min
    float lowest = car->transform().position().y;
    double travelled = 0.0;
    engine::Vector3 last = car->transform().position();
    for (int stretch = 0; stretch < kStretches && !HasFailure(); ++stretch) {
        const bool onAutopilot = stretch % 2 == 0;
        autopilot->SetEnabled(onAutopilot);
        for (int frame = 0; frame < kFramesPerStretch && !HasFailure(); ++frame) {
            if (!onAutopilot && frame % 60 == 0) {
                RandomInput(random);
            }
            engine().RunFrame();
            ASSERT_TRUE(Sound(car->gameObject())) << "stretch " << stretch << " frame " << frame;
            const engine::Vector3 here = car->transform().position();
            lowest = std::fmin(lowest, here.y);
            travelled += static_cast<double>((here - last).Magnitude());
            last = here;
            if (frame % 30 != 0) {
                continue;
            }
            for (int i = 0; i < traffic->poolSize(); ++i) {
                const engine::GameObject* other = traffic->carObject(i);
                ASSERT_TRUE(other == nullptr || Sound(*other))
                    << "traffic car " << i << ", stretch " << stretch;
            }
        }
        ReleaseInput();
    }
    EXPECT_GT(travelled, 2000.0) << "the drive went somewhere";
    EXPECT_GT(lowest, drive.floor);
    EXPECT_EQ(car->recoveryCount(), 0) << "the guard had to put the car back";
    EXPECT_EQ(car->nonFiniteCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EndurancePlay,
                         ::testing::Values(Drive{"FreeRide", 1, -2.0f},
                                           Drive{"PassSummer", 3, -40.0f},
                                           Drive{"PassWinter", 4, -40.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace content::test
