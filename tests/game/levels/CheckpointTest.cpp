/*
 * Walks a course of three gates with NextCheckpoint, then runs a level timer against the engine's
 * clock. The course keeps a count of gates passed; each passage moves it on, swaps the visible
 * gate and retargets the car's turn indicator. The timer turns game time since its own start into
 * a label and whole minutes, seconds and fraction, so it depends on frames being run.
 */
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"
#include "game/levels/CheckpointManager.h"
#include "game/levels/Timer.h"
#include "kit/levels/TurnIndicator.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {
namespace {

class CheckpointTest : public ::testing::Test {
protected:
    CheckpointTest() : engine({.echoLog = false}) {
        // Holds back the creation steps until the scope ends, so that the course starts with its
        // indicator and gates already in place.
        engine::Engine::BuildScope scope(engine);
        engine::GameObject* car = engine.CreateObject("Car");
        indicator = car->AddComponent<kit::levels::TurnIndicator>();
        course = engine.CreateObject("Course")->AddComponent<CheckpointManager>();
        course->fLight = indicator;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* gate = engine.CreateObject("Checkpoint" + std::to_string(i));
            // Only the first gate is visible at the start, matching a count of 0.
            gate->SetActive(i == 0);
            course->checkpoints.emplace_back(gate);
        }
    }

    bool Shown(int i) const {
        return course->checkpoints[static_cast<std::size_t>(i)]->activeSelf();
    }

    engine::Engine engine;
    kit::levels::TurnIndicator* indicator = nullptr;
    CheckpointManager* course = nullptr;
};

TEST_F(CheckpointTest, EachPassageShowsTheNextGateAndPointsTheIndicatorsAtIt) {
    course->NextCheckpoint();
    EXPECT_EQ(course->currentCheckpoint, 1);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(indicator->target.Get(), &course->checkpoints[1]->transform());
    course->NextCheckpoint();
    EXPECT_TRUE(Shown(2));
    // Past the last: all hidden, the indicators keep pointing at the last one passed.
    course->NextCheckpoint();
    EXPECT_EQ(course->currentCheckpoint, 3);
    EXPECT_FALSE(Shown(0) || Shown(1) || Shown(2));
    EXPECT_EQ(indicator->target.Get(), &course->checkpoints[2]->transform());
}

TEST_F(CheckpointTest, ACountOutsideTheListStopsThePassageWithAnErrorLine) {
    // With three gates the count may reach 3, the finished course; 4 and -1 lie outside. The throw
    // has to come before any change, so the count and the visible gate stay as they were.
    for (const int bad : {4, -1}) {
        course->currentCheckpoint = bad;
        EXPECT_THROW(course->NextCheckpoint(), std::out_of_range);
        EXPECT_EQ(course->currentCheckpoint, bad);
        EXPECT_TRUE(Shown(0)) << "nothing is hidden";
    }
}

TEST(LevelTimerTest, TheTimerShowsGameTimeAndStandsStillWhilePaused) {
    engine::Engine engine({.echoLog = false});
    engine.RunFor(2.0f); // the timer counts from its own start, not the game's
    auto* label = engine.CreateObject("Label")->AddComponent<engine::Text>();
    auto* timer = engine.CreateObject("Timer")->AddComponent<Timer>();
    timer->timerLabel = label;
    engine.RunFrame();
    const float started = timer->starttime;
    EXPECT_GE(started, 2.0f);
    engine.RunFor(12.4f);
    // The exact fraction depends on how the frames fall, so it is taken from the timer and only
    // its padding to two digits is checked: 4 must read "04".
    EXPECT_EQ(label->text(), "00 : 12 : " + std::string(timer->fraction < 10 ? "0" : "") +
                                 std::to_string(timer->fraction));
    EXPECT_EQ(timer->minutes, 0);
    EXPECT_EQ(timer->seconds, 12);
    engine.time().SetTimeScale(0.0f);
    engine.RunFrame(); // the scale holds from the next frame's clock on
    const std::string paused = label->text();
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(label->text(), paused);
    engine.time().SetTimeScale(1.0f);
    // About 12.4 s were counted before the pause, so 60 more give some 72 s, one whole minute.
    engine.RunFor(60.0f);
    EXPECT_EQ(timer->minutes, 1);
}

} // namespace
} // namespace game::test
