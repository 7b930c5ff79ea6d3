/*
 * Drives an engine frame by frame with chosen frame lengths and checks what its clock reports. The
 * fixture adds one probe whose hooks fill shared vectors: the update hook stores a sample of the
 * clock, the fixed-update hook counts physics steps and stores the delta it sees. A test runs
 * frames through Frame, changing the time scale where needed, and then reads those vectors.
 */
#include "engine/runtime/Time.h"

#include "engine/EngineFixture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

using test::Probe;

constexpr float kFrame = 1.0f / 60.0f;

class TimeTest : public test::EngineTest {
protected:
    struct Sample {
        long long frame;
        float time;
        float deltaTime;
        float unscaledTime;
    };

    TimeTest() {
        probe = Add(Make("P"), "P", [this](Probe& p) {
            p.onUpdate = [this](Probe&) {
                const Time& time = engine.time();
                samples.push_back({static_cast<long long>(time.frameCount()), time.time(),
                                   time.deltaTime(), time.unscaledTime()});
            };
            p.onFixedUpdate = [this](Probe&) {
                ++steps.back();
                fixedDeltas.push_back(engine.time().deltaTime());
            };
        });
        probe->journal = nullptr;
    }

    // Runs one frame of `seconds` and returns how many physics steps it took.
    int Frame(float seconds = kFrame) {
        // Pushed before the engine runs because the fixed-update hook increments steps.back();
        // without it the count would land on the previous frame or on an empty vector.
        steps.push_back(0);
        engine.RunFrame(seconds);
        return steps.back();
    }

    Probe* probe = nullptr;
    std::vector<Sample> samples;
    std::vector<int> steps; // physics steps per frame
    std::vector<float> fixedDeltas;
};

TEST_F(TimeTest, GameTimeIsReadAsOfTheStartOfTheFrame) {
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    ASSERT_EQ(samples.size(), 3u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].frame, static_cast<long long>(i) + 1);
        EXPECT_FLOAT_EQ(samples[i].deltaTime, kFrame);
        // The first frame reads 0, the second 1/60 s and the third 2/60 s, so a frame's own delta
        // is not yet in its time.
        EXPECT_NEAR(samples[i].time, static_cast<float>(i) * kFrame, 1e-6f) << "frame " << i + 1;
        EXPECT_NEAR(samples[i].unscaledTime, static_cast<float>(i) * kFrame, 1e-6f);
    }
    EXPECT_NEAR(engine.time().time(), 2.0f * kFrame, 1e-6f) << "still frame 3's start";
}

TEST_F(TimeTest, DeltaTimeInsideAPhysicsStepIsThePhysicsStep) {
    engine.time().SetTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_FALSE(fixedDeltas.empty());
    for (float delta : fixedDeltas) {
        EXPECT_FLOAT_EQ(delta, 0.02f);
    }
    EXPECT_FLOAT_EQ(samples.back().deltaTime, 0.5f * kFrame) << "and the frame's outside it";
}

TEST_F(TimeTest, PhysicsStepsFollowTheAccumulator) {
    // 1/60 s frames and 0.02 s steps: 5 steps every 6 frames, starting with a frame without.
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    const std::vector<int> firstSix(steps.begin(), steps.begin() + 6);
    // Added up in seconds: 0.0167 gives no step, 0.0333 gives one and leaves 0.0133, and so on
    // until the sixth frame lands exactly on 0.02. Rounding there could turn the last 1 into a 0.
    EXPECT_EQ(firstSix, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    int total = 0;
    for (int count : steps) {
        total += count;
    }
    EXPECT_EQ(total, 500) << "no step gained or lost to rounding over 10 s";
}

TEST_F(TimeTest, LongFrameIsCappedAndDoesNotSpiral) {
    EXPECT_EQ(Frame(0.1f), 5);
    // One second holds 50 steps of 0.02 s, so this count comes from the cap, while 0.1 s fits five
    // exactly.
    EXPECT_EQ(Frame(1.0f), engine.settings().maxPhysicsStepsPerFrame);
    EXPECT_LE(Frame(), 2) << "the long frame's debt is not carried over";
    EXPECT_LE(Frame(), 1);
}

TEST_F(TimeTest, TimeScaleZeroStopsGameTimeAndPhysicsButNotFrameSteps) {
    Frame();
    Frame();
    engine.time().SetTimeScale(0.0f);
    // Also the index of the first paused sample: two frames ran, so it is 2.
    const std::size_t before = samples.size();
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Frame(), 0);
    }
    EXPECT_EQ(samples.size(), before + 30) << "frame steps still run";
    // Game time stops where the last unpaused frame ended.
    EXPECT_NEAR(samples[before].time, 2.0f * kFrame, 1e-6f);
    for (std::size_t i = before; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].deltaTime, 0.0f);
        EXPECT_EQ(samples[i].time, samples[before].time);
    }
    // From the first paused sample to the last are 29 frames, about 0.483 s.
    EXPECT_GT(samples.back().unscaledTime, samples[before].unscaledTime + 0.4f);

    engine.time().SetTimeScale(1.0f);
    int resumed = 0;
    for (int i = 0; i < 6; ++i) {
        resumed += Frame();
    }
    // Six frames add 0.1 s, nominally five steps; the bound of four leaves room for what the
    // accumulator held.
    EXPECT_GE(resumed, 4);
}

TEST_F(TimeTest, RefusesNegativeAndNonFiniteScales) {
    // A scale other than 1 shows that a refused value keeps the old scale instead of resetting it.
    engine.time().SetTimeScale(2.0f);
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        engine.time().SetTimeScale(bad);
        EXPECT_EQ(engine.time().timeScale(), 2.0f);
    }
    Frame();
    EXPECT_FLOAT_EQ(samples.back().deltaTime, 2.0f * kFrame);
}

} // namespace
} // namespace engine
