/*
 * Drives a Tweens collection by hand, without an engine: a test starts tweens, calls Update with
 * chosen time steps and reads the values back. On its first step a tween takes its start value; on
 * each step it writes the eased value through its setter and passes it to OnUpdate, and at the end
 * it calls OnComplete. Handles stay usable after their tween has ended and then do nothing.
 * Several tests have callbacks kill, complete, start or throw while Update is still running.
 */
#include "kit/tween/Tweens.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit::tween {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweensTest : public ::testing::Test {
protected:
    TweensTest() {
        log_.SetEcho(false);
        tweens_.SetLog(&log_);
    }

    /// A tween of `value_` through a getter and a setter.
    TweenHandle TweenValue(float target, float duration) {
        // No ease is set, so the value moves linearly; the expected numbers in the tests rely on
        // that default.
        return tweens_.To([this] { return value_; }, [this](float v) { value_ = v; }, target,
                          duration);
    }

    // Declared before tweens_, which is given a pointer to it, so that the log is destroyed last.
    engine::Log log_;
    Tweens tweens_;
    float value_ = 0.0f;
};

TEST_F(TweensTest, OutQuartReachesExactlyTheTargetAtTheDurationAndRisesOnTheCurve) {
    value_ = 10.0f;
    int completions = 0;
    std::vector<float> reported;
    TweenHandle handle = TweenValue(30.0f, 2.0f)
                             .SetEase(Ease::OutQuart)
                             .OnUpdate([&](float v) { reported.push_back(v); })
                             .OnComplete([&] { ++completions; });

    std::vector<float> seen;
    for (int frame = 1; frame <= 119; ++frame) {
        tweens_.Update(kFrame);
        seen.push_back(value_);
    }
    EXPECT_TRUE(handle.IsActive()); // the last frames land within float rounding of 30 already
    EXPECT_EQ(completions, 0);
    for (const int frame : {30, 60, 90}) {
        // At frame 60, u is 0.5 and the expected value is 10 + 20 * (1 - 0.0625) = 28.75.
        const float u = 1.0f - static_cast<float>(frame) / 120.0f;
        EXPECT_NEAR(seen[static_cast<std::size_t>(frame - 1)],
                    10.0f + 20.0f * (1.0f - u * u * u * u), 1e-3f)
            << "frame " << frame;
    }
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i + 1;
    }

    tweens_.Update(kFrame); // frame 120: two seconds
    // Compared exactly: the sum of 120 rounded steps must count as the full duration, and the last
    // write must be the target itself.
    EXPECT_EQ(value_, 30.0f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(completions, 1);
    tweens_.Update(kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(reported.size(), 120u);
    EXPECT_EQ(reported.back(), 30.0f);
    EXPECT_EQ(tweens_.activeCount(), 0);
}

TEST_F(TweensTest, StartValueIsReadWhenTheTweenStartsNotWhenItIsCreated) {
    value_ = 0.0f;
    TweenValue(10.0f, 1.0f);
    value_ = 6.0f; // moved by someone else before the first step
    tweens_.Update(0.5f);
    // 6 + (10 - 6) * 0.5 = 8; a start value read at creation would have given 5.
    EXPECT_FLOAT_EQ(value_, 8.0f);
}

TEST_F(TweensTest, TweensRunSideBySideAndASecondOnTheSameValuePicksUpMidway) {
    float other = 100.0f;
    TweenHandle first = TweenValue(10.0f, 1.0f);
    tweens_.To([&] { return other; }, [&](float v) { other = v; }, 0.0f, 2.0f);
    tweens_.Update(0.5f);
    EXPECT_FLOAT_EQ(value_, 5.0f);
    EXPECT_FLOAT_EQ(other, 75.0f);

    // A second tween on the same value: both run, the later one writes last.
    TweenHandle second = TweenValue(-5.0f, 1.0f);
    tweens_.Update(0.25f);
    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    // Tweens are stepped in the order they were created: the first writes 7.5 in this update
    // before the second reads its start, and the second then ends the update at 4.375.
    EXPECT_FLOAT_EQ(value_, 7.5f + (-5.0f - 7.5f) * 0.25f); // the second started from 7.5
    EXPECT_EQ(tweens_.activeCount(), 3);
}

TEST_F(TweensTest, KillStopsWithoutCompletingAndCompleteJumpsToTheTargetOnce) {
    int killedCompletions = 0;
    TweenHandle killed = TweenValue(10.0f, 1.0f).OnComplete([&] { ++killedCompletions; });
    tweens_.Update(0.5f);
    killed.Kill();
    tweens_.Update(0.5f);
    EXPECT_FLOAT_EQ(value_, 5.0f);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_EQ(killedCompletions, 0);
    killed.Complete(); // too late: nothing happens
    EXPECT_FLOAT_EQ(value_, 5.0f);

    int completions = 0;
    TweenHandle jumped = TweenValue(-1.0f, 10.0f).OnComplete([&] { ++completions; });
    jumped.Complete();
    jumped.Complete();
    tweens_.Update(1.0f);
    EXPECT_EQ(value_, -1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(jumped.IsActive());

    TweenHandle empty;
    empty.Kill();
    empty.Complete();
    EXPECT_FALSE(empty.SetEase(Ease::OutQuart).IsActive());
}

TEST_F(TweensTest, CallbacksMayKillCompleteAndStartTweens) {
    float chained = 0.0f;
    TweenHandle victim = TweenValue(10.0f, 1.0f);
    // Declared ahead of the tween so that its callbacks can capture it by reference; it is
    // assigned before the first update runs them.
    TweenHandle self;
    int selfCompletions = 0;
    self = tweens_.Float(0.0f, 1.0f, 1.0f, [&](float v) {
        victim.Kill();
        if (v > 0.4f) {
            self.Complete(); // from its own update callback
        }
    });
    self.OnComplete([&] {
        ++selfCompletions;
        tweens_.Float(0.0f, 4.0f, 1.0f, [&](float v) { chained = v; });
    });

    tweens_.Update(0.25f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(self.IsActive());
    tweens_.Update(0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(selfCompletions, 1);
    // Had it been stepped in the same update, it would stand at 1 here and at 3 after the next
    // one.
    EXPECT_EQ(chained, 0.0f); // started in a callback: first step on the next update
    tweens_.Update(0.5f);
    EXPECT_FLOAT_EQ(chained, 2.0f);
    EXPECT_EQ(selfCompletions, 1);
}

TEST_F(TweensTest, AKillInTheLastUpdateCallbackCancelsTheCompleteCallback) {
    int completions = 0;
    TweenHandle handle;
    handle = tweens_
                 .Float(0.0f, 1.0f, 1.0f,
                        [&](float v) {
                            // The two-second step overshoots the one-second duration, but the
                            // callback still gets exactly 1, so the equality test holds.
                            if (v == 1.0f) {
                                handle.Kill();
                            }
                        })
                 .OnComplete([&] { ++completions; });
    tweens_.Update(2.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, AThrowingCallbackStopsOnlyItsOwnTween) {
    // Created first, so its exception comes up before the healthy tween has had its step in that
    // update.
    tweens_.Float(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("broken setter"); });
    TweenHandle healthy = TweenValue(10.0f, 1.0f);
    tweens_.Update(0.5f);
    tweens_.Update(0.25f);
    EXPECT_FLOAT_EQ(value_, 7.5f);
    EXPECT_TRUE(healthy.IsActive());
    EXPECT_EQ(tweens_.activeCount(), 1);
    EXPECT_TRUE(log_.Contains("broken setter", engine::LogLevel::Error));
}

TEST_F(TweensTest, BadArgumentsAreRefusedOrSettledSafely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(TweenValue(nan, 1.0f).IsActive());
    EXPECT_FALSE(TweenValue(inf, 1.0f).IsActive());
    EXPECT_FALSE(tweens_
                     .To(
                         nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_TRUE(log_.Contains("refused", engine::LogLevel::Warning));

    // Zero, negative and NaN durations land on the target at the first step.
    for (const float duration : {0.0f, -1.0f, nan}) {
        value_ = 0.0f;
        TweenValue(3.0f, duration);
        // Even a step of zero time is enough to finish these tweens.
        tweens_.Update(0.0f);
        EXPECT_EQ(value_, 3.0f) << duration;
    }
    // A NaN frame step counts as no time.
    TweenHandle handle = TweenValue(10.0f, 1.0f);
    // Set after the tween is made but before its first step, so 0 is its start value; a NaN let
    // into the elapsed time would show up in value_.
    value_ = 0.0f;
    tweens_.Update(nan);
    EXPECT_EQ(value_, 0.0f);
    EXPECT_TRUE(handle.IsActive());
}

TEST_F(TweensTest, UnscaledTweensAdvanceWithTheUnscaledStep) {
    float unscaled = 0.0f;
    TweenValue(10.0f, 1.0f);
    tweens_.Float(0.0f, 10.0f, 1.0f, [&](float v) { unscaled = v; }).SetUnscaledTime(true);
    // The first argument is the scaled step, the second the unscaled one; half a second of the
    // latter gives 5.
    tweens_.Update(0.0f, 0.5f); // time scale 0
    EXPECT_EQ(value_, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 5.0f);
}

} // namespace
} // namespace kit::tween
