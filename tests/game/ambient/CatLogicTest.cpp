#include "game/ambient/CatLogic.h"

#include "engine/log/Log.h"
#include "engine/math/Spline.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SplineAnimate.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunSeed.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Vector3;

// The cat's draws, scripted: each draw takes the next scripted value and notes the range asked.
struct ScriptedDraws {
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::string> asked;

    int Int(int min, int max) {
        asked.push_back("int " + std::to_string(min) + ".." + std::to_string(max));
        if (ints.empty()) {
            ADD_FAILURE() << "an integer draw nobody scripted: " << asked.back();
            return min;
        }
        const int value = ints.front();
        ints.pop_front();
        return value;
    }
    float Float(float min, float max) {
        asked.push_back("float " + std::to_string(static_cast<int>(min)) + ".." +
                        std::to_string(static_cast<int>(max)));
        if (floats.empty()) {
            ADD_FAILURE() << "a float draw nobody scripted: " << asked.back();
            return min;
        }
        const float value = floats.front();
        floats.pop_front();
        return value;
    }
};

class CatLogicTest : public ::testing::Test {
protected:
    static engine::Engine::Settings Quiet() {
        engine::Engine::Settings settings;
        settings.echoLog = false;
        return settings;
    }

    CatLogicTest() : engine(Quiet()) {
        engine::Engine::BuildScope scope(engine);
        guide = engine.CreateObject("CatGuide");
        walk = guide->AddComponent<engine::SplineAnimate>();
        // Ten metres straight along +x, authored over 10 s: a walk covers 0.3 m a second.
        walk->path = std::make_shared<engine::Spline>(
            std::vector<Vector3>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false);
        walk->duration = 10.0f;
        cat = engine.CreateObject("Cat");
        animator = cat->AddComponent<engine::Animator>();
        logic = cat->AddComponent<CatLogic>();
        logic->_animator = animator;
        logic->_splineAnimate = walk;
        logic->_target = &guide->transform();
        logic->SetDraws([this](int a, int b) { return draws.Int(a, b); },
                        [this](float a, float b) { return draws.Float(a, b); });
    }

    engine::Engine engine;
    ScriptedDraws draws;
    engine::GameObject* guide = nullptr;
    engine::GameObject* cat = nullptr;
    engine::SplineAnimate* walk = nullptr;
    engine::Animator* animator = nullptr;
    CatLogic* logic = nullptr;
};

// One decision, made at the first frame, from a fixed sequence of draws.
struct DecisionCase {
    const char* what;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> asked;
    bool walking;
    bool sleeping;
    int state; // the numbered trigger set, 0 for none
    float delay;
    float sleepTime;
};

class CatDecisionTest : public CatLogicTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(CatDecisionTest, FirstFrameDecidesFromTheDraws) {
    const DecisionCase& row = GetParam();
    draws.ints.assign(row.ints.begin(), row.ints.end());
    draws.floats.assign(row.floats.begin(), row.floats.end());
    animator->SetTrigger("State3"); // left over from an earlier decision
    engine.RunFrame();

    EXPECT_EQ(draws.asked, row.asked);
    EXPECT_EQ(logic->walking(), row.walking);
    EXPECT_EQ(animator->GetBool("Walk"), row.walking);
    EXPECT_EQ(logic->sleeping(), row.sleeping);
    EXPECT_EQ(animator->GetBool("Sleeping"), row.sleeping);
    EXPECT_EQ(animator->IsTriggerSet("SomeState"), row.state != 0);
    for (int n = 1; n <= 10; ++n) {
        const bool expected = row.state != 0 ? n == row.state : n == 3;
        EXPECT_EQ(animator->IsTriggerSet("State" + std::to_string(n)), expected) << "State" << n;
    }
    EXPECT_FLOAT_EQ(logic->currentDelay(), row.delay);
    EXPECT_FLOAT_EQ(logic->currentSleepTime(), row.sleepTime);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatDecisionTest,
    ::testing::Values(
        // One in six: the walk starts; no state, no new delay.
        DecisionCase{"walks", {0}, {}, {"int 0..6"}, true, false, 0, 0.0f, 0.0f},
        // Otherwise a delay, a numbered state from 2 to 10 (the trigger left over is reset),
        // and a coin toss that stays awake ...
        DecisionCase{"idles awake",
                     {4, 5, 0},
                     {12.5f},
                     {"int 0..6", "float 8..30", "int 2..11", "int 0..2"},
                     false,
                     false,
                     5,
                     12.5f,
                     0.0f},
        // ... or falls asleep for a drawn time.
        DecisionCase{"idles then sleeps",
                     {1, 10, 1},
                     {8.0f, 22.0f},
                     {"int 0..6", "float 8..30", "int 2..11", "int 0..2", "float 15..30"},
                     false,
                     true,
                     10,
                     8.0f,
                     22.0f}),
    [](const auto& row) {
        std::string name = row.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST_F(CatLogicTest, ASleepLongerThanTheDelayHoldsTheNextDecisionAndPauseStopsTheClock) {
    // Frame 1: a state, asleep for 20 s, next decision due after 10 s.
    draws.ints = {2, 4, 1};
    draws.floats = {10.0f, 20.0f};
    engine.RunFrame();
    ASSERT_TRUE(logic->sleeping());
    const std::size_t afterFirst = draws.asked.size();

    // Paused for a long while: the clock stands, so nothing is due.
    engine.time().SetTimeScale(0.0f);
    for (int i = 0; i < 3000; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(draws.asked.size(), afterFirst);
    EXPECT_TRUE(logic->sleeping());

    // Past the delay but still asleep: no decision.
    engine.time().SetTimeScale(1.0f);
    engine.RunFor(15.0f);
    EXPECT_EQ(draws.asked.size(), afterFirst);
    EXPECT_TRUE(logic->sleeping());
    // The animator keeps "Sleeping" until the next decision, which comes as the sleep ends.
    draws.ints = {3, 6, 0};
    draws.floats = {9.0f};
    engine.RunFor(4.9f);
    EXPECT_EQ(draws.asked.size(), afterFirst);
    EXPECT_TRUE(animator->GetBool("Sleeping"));
    engine.RunFor(0.2f);
    EXPECT_EQ(draws.asked.size(), afterFirst + 4);
    EXPECT_FALSE(logic->sleeping());
    EXPECT_FALSE(animator->GetBool("Sleeping"));
    EXPECT_TRUE(animator->IsTriggerSet("State6"));
}

TEST_F(CatLogicTest, AWalkRunsThePathAtThreeTenthsOfItsSpeedAndOnlyTheSceneEndsIt) {
    draws.ints = {0};
    engine.RunFrame(); // decides to walk
    ASSERT_TRUE(logic->walking());
    // While walking every due decision draws 0..9; nonzero restarts the (zero) delay.
    draws.ints.assign(600, 7);
    engine.RunFor(5.0f);
    // 5 s of walking at 0.3: 1.5 s into a 10 s path of 10 m.
    EXPECT_NEAR(walk->elapsedTime(), 1.5f, 0.05f);
    EXPECT_NEAR(guide->transform().position().x, 1.5f, 0.06f);
    EXPECT_TRUE(logic->walking());
    // The cat eases after its guide point: close behind it, never ahead.
    EXPECT_LT(cat->transform().position().x, guide->transform().position().x);
    EXPECT_GT(cat->transform().position().x, guide->transform().position().x - 0.1f);

    // Paused (from the next frame, which still shows the last frame's time): neither the walk
    // nor the cat moves.
    engine.time().SetTimeScale(0.0f);
    engine.RunFrame();
    const Vector3 catAt = cat->transform().position();
    const float elapsed = walk->elapsedTime();
    for (int i = 0; i < 120; ++i) {
        engine.RunFrame();
    }
    EXPECT_FLOAT_EQ(walk->elapsedTime(), elapsed);
    EXPECT_TRUE(Vector3::ApproxEqual(cat->transform().position(), catAt));
    EXPECT_TRUE(logic->walking());

    // A second walk starts the path over; the cat glides back at its follow rate.
    engine.time().SetTimeScale(1.0f);
    logic->StopWalk();
    EXPECT_FALSE(animator->GetBool("Walk"));
    logic->Walk();
    engine.RunFrame();
    EXPECT_LT(walk->elapsedTime(), 0.01f);
    EXPECT_NEAR(guide->transform().position().x, 0.0f, 0.01f);
    EXPECT_GT(cat->transform().position().x, 1.0f); // one frame covers 8/60 of the gap
}

TEST_F(CatLogicTest, WalkWakesTheCat) {
    draws.ints = {5, 2, 1};
    draws.floats = {10.0f, 20.0f};
    engine.RunFrame();
    ASSERT_TRUE(logic->sleeping());
    logic->Walk();
    EXPECT_FALSE(logic->sleeping());
    EXPECT_FALSE(animator->GetBool("Sleeping"));
    EXPECT_TRUE(animator->GetBool("Walk"));
}

// What a cat of the run seeded `seed` does over five minutes, sampled every ten seconds.
std::vector<std::string> Diary(std::uint64_t seed) {
    engine::Engine::Settings quiet;
    quiet.echoLog = false;
    engine::Engine engine(quiet);
    engine::RunSeed::Set(engine, seed);
    CatLogic* logic = nullptr;
    {
        engine::Engine::BuildScope scope(engine);
        engine::GameObject* guide = engine.CreateObject("CatGuide");
        auto* walk = guide->AddComponent<engine::SplineAnimate>();
        walk->path = std::make_shared<engine::Spline>(
            std::vector<Vector3>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false);
        engine::GameObject* cat = engine.CreateObject("Cat");
        logic = cat->AddComponent<CatLogic>();
        logic->_animator = cat->AddComponent<engine::Animator>();
        logic->_splineAnimate = walk;
        logic->_target = &guide->transform();
        walk->onCompleted.AddListener([logic] { logic->StopWalk(); });
    }
    std::vector<std::string> diary;
    for (int i = 0; i < 30; ++i) {
        engine.RunFor(10.0f);
        diary.push_back(std::to_string(logic->walking()) + std::to_string(logic->sleeping()) + " " +
                        std::to_string(logic->currentDelay()));
    }
    return diary;
}

TEST(CatSeedTest, TheRunsSeedDecidesWhatTheCatDoes) {
    EXPECT_EQ(Diary(7), Diary(7));
    EXPECT_NE(Diary(7), Diary(8));
}

// A cat without what it follows or walks stops its step with an error line; the scene runs.
struct MissingCase {
    const char* what;
    void (*unset)(CatLogic&, engine::SplineAnimate&);
    const char* error;
};

class CatMissingTest : public CatLogicTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CatMissingTest, StepStopsWithAnErrorLine) {
    GetParam().unset(*logic, *walk);
    engine.time().SetTimeScale(1.0f);
    const Vector3 before = cat->transform().position();
    guide->transform().SetPosition({3.0f, 0.0f, 0.0f});
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_TRUE(engine.log().Contains(GetParam().error, engine::LogLevel::Error));
    EXPECT_TRUE(draws.asked.empty());
    EXPECT_TRUE(Vector3::ApproxEqual(cat->transform().position(), before));
    EXPECT_EQ(engine.time().frameCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatMissingTest,
    ::testing::Values(
        MissingCase{"guide", [](CatLogic& c, engine::SplineAnimate&) { c._target = nullptr; },
                    "no guide point"},
        MissingCase{"spline",
                    [](CatLogic& c, engine::SplineAnimate&) { c._splineAnimate = nullptr; },
                    "no path"},
        MissingCase{"path", [](CatLogic&, engine::SplineAnimate& s) { s.path = nullptr; },
                    "no path"},
        MissingCase{"animator", [](CatLogic& c, engine::SplineAnimate&) { c._animator = nullptr; },
                    "no animator"}),
    [](const auto& row) { return std::string(row.param.what); });

} // namespace
} // namespace game
