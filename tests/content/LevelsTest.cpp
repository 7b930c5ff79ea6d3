// The parking levels played in the free-ride scene through the playtest driver: each bay takes
// a car placed in it, penalties and the time limit fail a level, the checkpoint course is
// passed gate by gate, and the finish panel's buttons move on, retry and exit.

#include "content/LobbyPlayFixture.h"
#include "content/levels/LevelTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "game/effects/CarLamps.h"
#include "game/levels/CheckpointManager.h"
#include "kit/levels/Trailer.h"
#include "kit/levels/TurnIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

namespace content::test {
namespace {

using content::levels::Levels;
using content::levels::Pose;

class LevelsPlay : public LobbyPlay {
protected:
    /// The free ride with level `level` chosen, car `car` owned and driven, no traffic.
    void LoadLevel(int level, int car = 0, std::int32_t passed = 0) {
        const std::string owned = "Car" + std::to_string(car);
        Launch({{"SL", 1},
                {"LoadingFlag1", 1},
                {"FirstRun", 3},
                {"Car0", 3},
                {owned.c_str(), 3},
                {"CarID", car},
                {"trafficCount", 0},
                {"LevelID", level},
                {"SuccessLevels", passed}});
        Play("load 1\nwait 0.5\n");
    }

    /// A `place` line that puts the player's car at `pose`, `forward` metres along its heading.
    static std::string Place(const Pose& pose, float forward = 0.0f) {
        const float yaw = pose.yaw * 3.14159265f / 180.0f;
        std::ostringstream line;
        line << "place #Player " << pose.position.x + forward * std::sin(yaw) << " "
             << pose.position.y << " " << pose.position.z + forward * std::cos(yaw) << " "
             << pose.yaw << "\n";
        return line.str();
    }

    static std::string Panel(int level, const std::string& rest) {
        return "Canvas/Levels/Level" + std::to_string(level) + "/" + rest;
    }

    std::int32_t Int(const char* key) { return engine().prefs().GetInt(key, -12345); }

    /// The pads' throttle and brake, each 0 to 1 (the brake held at a standstill reverses).
    void Pedals(float throttle, float brake) {
        std::ostringstream line;
        line << "axis pad-throttle " << throttle << "\naxis pad-brake " << brake << "\n";
        Play(line.str());
    }

    engine::Vector3 TowBall() {
        return engine().FindWithTag("Player")->transform().Find("TowBall")->position();
    }

    /// Plays the trailer level as a player would: backs onto the trailer until it is hitched,
    /// then pulls it down the aisle and stops with it in the bay. Answers the widest gap seen
    /// between the tow ball and the coupler while towing.
    float HitchAndParkTheTrailer(int level) {
        auto* trailer = engine().FindObjectOfType<kit::levels::Trailer>();
        EXPECT_NE(trailer, nullptr);
        if (trailer == nullptr) {
            return 1e9f;
        }
        Pedals(0.0f, 0.4f);
        for (int frame = 0; frame < 300 && !trailer->coupled(); ++frame) {
            Play("frames 1\n");
        }
        EXPECT_TRUE(trailer->coupled()) << "backing up onto the coupler hitches it";
        const Pose bay = Levels()[static_cast<std::size_t>(level)].bay;
        const float yaw = bay.yaw * 3.14159265f / 180.0f;
        const engine::Vector3 ahead{std::sin(yaw), 0.0f, std::cos(yaw)};
        const auto* car = engine().FindWithTag("Player")->GetComponent<engine::Rigidbody>();
        float widestGap = 0.0f;
        for (int step = 0; step < 1200; ++step) {
            widestGap = std::max(widestGap, (TowBall() - trailer->HitchPosition()).Magnitude());
            const float left =
                engine::Vector3::Dot(bay.position - trailer->transform().position(), ahead);
            const float speed = engine::Vector3::Dot(car->velocity(), ahead);
            if (std::fabs(left) < 0.3f && std::fabs(speed) < 0.05f) {
                break;
            }
            // On at a walking pace while far, braking to stop at the bay's middle.
            const bool pull = left > 0.3f + speed * std::fabs(speed) / 5.0f && speed < 4.0f;
            Pedals(pull ? 0.4f : 0.0f, !pull && speed > 0.02f ? 1.0f : 0.0f);
        }
        Pedals(0.0f, 0.0f);
        return widestGap;
    }
};

TEST_F(LevelsPlay, EveryLevelTakesACarPlacedInItsBay) {
    for (int level = 0; level < content::levels::kLevelRoots; ++level) {
        SCOPED_TRACE(level);
        if (Levels()[static_cast<std::size_t>(level)].trailer) {
            continue; // its bay takes the trailer alone (below)
        }
        LoadLevel(level, 0, level);
        const Pose bay = Levels()[static_cast<std::size_t>(level)].bay;
        Play(Place(bay) + "wait 1\n" + "expect active " + Panel(level, "TimerCountMen") +
             " true\n" + "wait 3.5\n" + "expect active " + Panel(level, "FinishMenu") + " true\n");
        EXPECT_EQ(Int("SuccessLevels"), level + 1);
        EXPECT_EQ(Int(("Star" + std::to_string(level)).c_str()), 3);
        EXPECT_TRUE(
            engine().FindWithTag("Player")->GetComponent<engine::Rigidbody>()->isKinematic());
    }
}

TEST_F(LevelsPlay, ShortAndLongCarsParkButNotHalfOutOfTheLines) {
    const Pose bay = Levels()[1].bay;
    // The shortest car, the longest, and the widest of the showroom.
    for (const int car : {1, 13, 20}) {
        SCOPED_TRACE(car);
        LoadLevel(1, car, 1);
        Play(Place(bay) + "wait 4.5\nexpect active " + Panel(1, "FinishMenu") + " true\n");
        LoadLevel(1, car, 1);
        Play(Place(bay, 1.2f) + "wait 4.5\nexpect active " + Panel(1, "FinishMenu") + " false\n");
        LoadLevel(1, car, 1);
        Play(Place(bay, -1.2f) + "wait 4.5\nexpect active " + Panel(1, "FinishMenu") + " false\n");
    }
}

TEST_F(LevelsPlay, TouchingAConeOrAParkedCarFailsTheLevel) {
    LoadLevel(1);
    Play("contact #Player FreeRide/Levels/Level1/Obstacles/Cone0 begin\n"
         "expect active " +
         Panel(1, "FailedMenu") +
         " true\n"
         "expect text " +
         Panel(1, "Hud/Collisions") +
         " = \"4\"\n"
         "expect pref TotalFailed = 1\nexpect pref TotalCollisions = 1\n"
         "expect log \"raz\"\n");

    LoadLevel(4);
    Play("contact #Player FreeRide/Levels/Level4/Obstacles/ParkedCar0 begin\n"
         "expect active " +
         Panel(4, "FailedMenu") +
         " true\n"
         "expect log \"dva\"\nexpect pref TotalFailed = 1\n");
    engine::GameObject* parked = engine().FindByPath("FreeRide/Levels/Level4/Obstacles/ParkedCar0");
    ASSERT_NE(parked, nullptr);
    auto* lamp = parked->GetComponentInChildren<engine::Light>(true);
    const auto* hazards = parked->GetComponent<game::CarLamps>();
    ASSERT_NE(hazards, nullptr);
    const bool first = lamp->enabled();
    EXPECT_EQ(hazards->indicating(), first) << "its indicators blink with the alarm lights";
    Play("wait 1.05\n");
    EXPECT_NE(lamp->enabled(), first) << "the alarm blinks every second";
    EXPECT_EQ(hazards->indicating(), !first);
    EXPECT_TRUE(parked->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(engine().FindWithTag("Player")->GetComponent<engine::Rigidbody>()->isKinematic());
    // The failed panel's way out is a plain one: no bonus for a failure.
    Play("press " + Panel(4, "FailedMenu/Exit") + "\nframes 2\nexpect scene Garage\n");
    EXPECT_EQ(Int("SuccessLevels"), 0);
}

TEST_F(LevelsPlay, TheTimedLevelRunsOut) {
    LoadLevel(5);
    Play("expect active " + Panel(5, "TimeDownMenu") +
         " true\nwait 30\n"
         "expect active " +
         Panel(5, "FailedMenu") +
         " false\nwait 32\n"
         "expect active " +
         Panel(5, "FailedMenu") +
         " true\n"
         "expect text " +
         Panel(5, "TimeDownMenu/Time") +
         " = \"00:00\"\n"
         "expect pref TotalFailed = 1\n");
}

TEST_F(LevelsPlay, TheCourseIsPassedGateByGateIntoItsBay) {
    const levels::LevelData& course = Levels()[6];
    LoadLevel(6);
    auto* gates = engine().FindObjectOfType<game::CheckpointManager>();
    ASSERT_NE(gates, nullptr);
    ASSERT_TRUE(gates->fLight);
    EXPECT_EQ(gates->fLight->target.Get(), &gates->checkpoints[0]->transform());
    // The car's own indicator lamps blink toward the gate, ahead and a little to the left
    // (the car starts in the right-hand lane, the gate spans the street's middle).
    const auto* lamps = engine().FindWithTag("Player")->GetComponent<game::CarLamps>();
    ASSERT_NE(lamps, nullptr);
    int leftFrames = 0;
    int rightFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Play("frames 1\n");
        leftFrames += lamps->leftIndicators->emission() == game::CarLamps::kIndicatorGlow;
        rightFrames += lamps->rightIndicators->emission() == game::CarLamps::kIndicatorGlow;
    }
    EXPECT_NEAR(leftFrames, 30, 3) << "half of each blink of 1/1.5 s is lit";
    EXPECT_EQ(rightFrames, 0);
    for (std::size_t i = 0; i < course.checkpoints.size(); ++i) {
        SCOPED_TRACE(i);
        Pose through = course.checkpoints[i];
        through.position.x += 2.0f * std::sin(through.yaw * 3.14159265f / 180.0f);
        Play(Place(through) + "wait 0.2\n");
        EXPECT_EQ(gates->currentCheckpoint, static_cast<int>(i) + 1);
        EXPECT_FALSE(gates->checkpoints[i]->activeSelf());
        if (i + 1 < course.checkpoints.size()) {
            EXPECT_TRUE(gates->checkpoints[i + 1]->activeSelf());
        }
    }
    EXPECT_EQ(gates->fLight->target.Get(), &gates->checkpoints.back()->transform());
    Play(Place(course.bay) + "wait 4.5\nexpect active " + Panel(6, "FinishMenu") + " true\n");
}

TEST_F(LevelsPlay, TheTrailerIsHitchedTowedBothWaysAndParked) {
    constexpr int kLevel = 9;
    ASSERT_TRUE(Levels()[kLevel].trailer);
    LoadLevel(kLevel, 0, kLevel);
    const std::string course = "FreeRide/Levels/Level9/";
    Play("expect active " + course + "Trailer/PickUp true\nexpect active " + course +
         "Course/DropOff false\n");
    // The car alone is no answer: it carries no end markers on this level.
    Play(Place(Levels()[kLevel].bay) + "wait 4.5\nexpect active " + Panel(kLevel, "FinishMenu") +
         " false\n");
    LoadLevel(kLevel, 0, kLevel);
    auto* trailer = engine().FindObjectOfType<kit::levels::Trailer>();
    ASSERT_NE(trailer, nullptr);

    // Hitched by backing onto it: the coupling moves the course on to the bay's sign.
    Pedals(0.0f, 0.4f);
    for (int frame = 0; frame < 300 && !trailer->coupled(); ++frame) {
        Play("frames 1\n");
    }
    ASSERT_TRUE(trailer->coupled());
    Play("expect active " + course + "Trailer/PickUp false\nexpect active " + course +
         "Course/DropOff true\n");
    auto* gates = engine().FindObjectOfType<game::CheckpointManager>();
    EXPECT_EQ(gates->fLight->target.Get(), &gates->checkpoints[1]->transform());

    // Pulled, then pushed back: it follows both ways on its ball, upright and without a jolt.
    const auto travel = [&](float throttle, float brake, float seconds) {
        // From a standstill, held by the handbrake.
        Pedals(0.0f, 0.0f);
        Play("axis pad-handbrake 1\nwait 1.5\naxis pad-handbrake 0\n");
        const engine::Vector3 from = trailer->transform().position();
        float widestGap = 0.0f;
        Pedals(throttle, brake);
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Play("frames 1\n");
            widestGap = std::max(widestGap, (TowBall() - trailer->HitchPosition()).Magnitude());
            EXPECT_GT(trailer->transform().up().y, 0.97f);
        }
        EXPECT_LT(widestGap, 0.05f);
        return trailer->transform().position() - from;
    };
    const engine::Vector3 west{-1.0f, 0.0f, 0.0f};
    EXPECT_GT(engine::Vector3::Dot(travel(1.0f, 0.0f, 3.0f), west), 2.0f);
    EXPECT_LT(engine::Vector3::Dot(travel(0.0f, 1.0f, 3.0f), west), -1.0f);

    LoadLevel(kLevel, 0, kLevel);
    EXPECT_LT(HitchAndParkTheTrailer(kLevel), 0.05f);
    Play("wait 1\nexpect active " + Panel(kLevel, "TimerCountMen") + " true\nwait 3.5\n" +
         "expect active " + Panel(kLevel, "FinishMenu") + " true\n");
    EXPECT_EQ(Int("SuccessLevels"), kLevel + 1);
}

TEST_F(LevelsPlay, TheFinishPanelContinuesRetriesAndExits) {
    const std::string parkIn2 = Place(Levels()[2].bay) + "wait 4.5\n";
    // A first finish of the next level to pass pays its award and moves on.
    LoadLevel(1, 0, 1);
    const std::int32_t start = Int("Coins") == -12345 ? 0 : Int("Coins");
    Play(Place(Levels()[1].bay) + "wait 4.5\n");
    EXPECT_EQ(Int("SuccessLevels"), 2);
    EXPECT_EQ(Int("Coins"), start + Levels()[1].scores[0]);
    Play("press " + Panel(1, "FinishMenu/Continue") +
         "\nframes 2\n"
         "expect pref LevelID = 2\nexpect active FreeRide/Levels/Level2 true\n" +
         parkIn2);
    EXPECT_EQ(Int("SuccessLevels"), 3);
    const std::int32_t afterTwo = Int("Coins");
    EXPECT_EQ(afterTwo, start + Levels()[1].scores[0] + Levels()[2].scores[0]);

    // Again: the same level, which pays nothing now; the exit adds no bonus either, as the
    // level is no longer the next to pass.
    Play("press " + Panel(2, "FinishMenu/Retry") +
         "\nframes 2\nexpect pref LevelID = 2\n"
         "expect active " +
         Panel(2, "FinishMenu") + " false\n" + parkIn2 + "expect active " + Panel(2, "FinishMenu") +
         " true\n"
         "press " +
         Panel(2, "FinishMenu/Exit") + "\nframes 2\nexpect scene Garage\n");
    EXPECT_EQ(Int("Coins"), afterTwo);
    EXPECT_EQ(Int("SuccessLevels"), 3);

    // The exit's first-completion bonus goes to the next level to pass: a level finished with
    // collisions has not moved "SuccessLevels" on, which the store stands in for here.
    LoadLevel(3, 0, 3);
    Play(Place(Levels()[3].bay) +
         "wait 4.5\nset-pref SuccessLevels int 3\n"
         "press " +
         Panel(3, "FinishMenu/Exit") + "\nframes 2\nexpect scene Garage\n");
    EXPECT_EQ(Int("SuccessLevels"), 4);
    EXPECT_EQ(Int("Coins"), afterTwo + Levels()[3].scores[0] + 10000);
}

TEST_F(LevelsPlay, ContinuingFromTheLastLevelOpensItAgainAndPaysNoMore) {
    constexpr int kLast = content::levels::kParkingLevels;
    LoadLevel(kLast, 0, kLast);
    HitchAndParkTheTrailer(kLast);
    Play("wait 4.5\n");
    EXPECT_EQ(Int("SuccessLevels"), kLast + 1);
    const std::int32_t coins = Int("Coins");
    Play("press " + Panel(kLast, "FinishMenu/Continue") +
         "\nframes 2\nexpect pref LevelID = 10\n"
         "expect active FreeRide/Levels/Level9 true\n");
    HitchAndParkTheTrailer(kLast);
    Play("wait 4.5\nexpect active " + Panel(kLast, "FinishMenu") + " true\n");
    EXPECT_EQ(Int("Coins"), coins);
    EXPECT_EQ(Int("SuccessLevels"), kLast + 1);
}

} // namespace
} // namespace content::test
