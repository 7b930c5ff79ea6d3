// The parking levels played in the free-ride scene through the playtest driver: each bay takes
// a car placed in it, penalties and the time limit fail a level, the checkpoint course is
// passed gate by gate, and the finish panel's buttons move on, retry and exit.

#include "content/LobbyPlayFixture.h"
#include "content/levels/LevelTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/runtime/Engine.h"
#include "game/levels/CheckpointManager.h"
#include "kit/levels/TurnIndicator.h"

#include <gtest/gtest.h>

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
};

TEST_F(LevelsPlay, EveryLevelTakesACarPlacedInItsBay) {
    for (int level = 0; level < content::levels::kLevelRoots; ++level) {
        SCOPED_TRACE(level);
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
    const bool first = lamp->enabled();
    Play("wait 1.05\n");
    EXPECT_NE(lamp->enabled(), first) << "the alarm blinks every second";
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
    LoadLevel(8, 0, 8);
    const std::string park = Place(Levels()[8].bay) + "wait 4.5\n";
    Play(park);
    EXPECT_EQ(Int("SuccessLevels"), 9);
    const std::int32_t coins = Int("Coins");
    Play("press " + Panel(8, "FinishMenu/Continue") +
         "\nframes 2\nexpect pref LevelID = 9\n"
         "expect active FreeRide/Levels/Level8 true\n" +
         park + "expect active " + Panel(8, "FinishMenu") + " true\n");
    EXPECT_EQ(Int("Coins"), coins);
    EXPECT_EQ(Int("SuccessLevels"), 9);
}

} // namespace
} // namespace content::test
