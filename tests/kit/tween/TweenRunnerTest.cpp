/*
 * Checks how tweens live inside a running engine. TweenRunner::For finds or creates the runner
 * component and hands back its Tweens; engine frames then step them, and the setters write into
 * Dial components. The tests follow what the engine changes around a tween: scene loads, time
 * scale, destroyed owners and disabled runners. Ownership goes through SetOwner, which ties a
 * tween to the life of its dial.
 */
#include "kit/tween/TweenRunner.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

namespace kit::tween {
namespace {

/// A scene component with a value to animate.
class Dial : public engine::Component {
public:
    float value = 0.0f;
    // Counts setter calls, which shows that a tween has stepped whatever value it wrote.
    int writes = 0;
};

class TweenRunnerTest : public ::testing::Test {
protected:
    Dial& MakeDial(const char* name) { return *engine_.CreateObject(name)->AddComponent<Dial>(); }

    /// Tweens the dial's value, owned by the dial, as a game component would.
    TweenHandle TweenDial(Dial& dial, float target, float duration) {
        // Both lambdas hold a copy of the Ref and read through it without a check, so the tween
        // has to stop once the dial is gone; SetOwner below is what arranges that.
        engine::Ref<Dial> ref(&dial);
        return TweenRunner::For(engine_)
            .To([ref] { return ref->value; },
                [ref](float v) {
                    ref->value = v;
                    ++ref->writes;
                },
                target, duration)
            .SetOwner(ref);
    }

    engine::Engine engine_{{.echoLog = false}};
};

TEST_F(TweenRunnerTest, ForCreatesOnePersistentRunnerAndTweensSurviveASceneLoad) {
    engine_.scenes().Register(0, "Empty", [](engine::Engine&) {});
    Tweens& tweens = TweenRunner::For(engine_);
    EXPECT_EQ(&TweenRunner::For(engine_), &tweens);
    ASSERT_EQ(engine_.FindObjectsOfType<TweenRunner>().size(), 1u);
    EXPECT_TRUE(engine_.FindObjectOfType<TweenRunner>()->gameObject().persistent());

    float free = 0.0f;
    // This tween has no owner, so nothing in the scene load ends it.
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { free = v; });
    Dial& dial = MakeDial("Dial");
    TweenHandle owned = TweenDial(dial, 5.0f, 1.0f);
    engine_.RunFrame();
    const int writesBeforeLoad = dial.writes;
    EXPECT_GT(writesBeforeLoad, 0);

    engine_.scenes().LoadScene(0);
    engine_.RunFor(0.5f);
    EXPECT_GT(free, 0.4f);          // kept running across the load
    EXPECT_FALSE(owned.IsActive()); // its owner went with the old scene, silently
    EXPECT_EQ(&TweenRunner::For(engine_), &tweens);
    EXPECT_FALSE(engine_.log().Contains("Tween", engine::LogLevel::Error));
}

TEST_F(TweenRunnerTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    Dial& scaled = MakeDial("Scaled");
    Dial& unscaled = MakeDial("Unscaled");
    TweenDial(scaled, 10.0f, 1.0f);
    TweenDial(unscaled, 10.0f, 1.0f).SetUnscaledTime(true);
    engine_.time().SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) {
        engine_.RunFrame(0.25f);
    }
    EXPECT_EQ(scaled.value, 0.0f);
    // Three frames of 0.25 s are 0.75 of the one-second duration, and 0.75 of 10 is 7.5.
    EXPECT_FLOAT_EQ(unscaled.value, 7.5f);

    engine_.time().SetTimeScale(2.0f);
    engine_.RunFrame(0.25f);
    // The frame's 0.25 s doubles to 0.5 s of scaled time, half the way to 10; the unscaled tween
    // gets 0.25 s and reaches its full second.
    EXPECT_FLOAT_EQ(scaled.value, 5.0f);
    EXPECT_EQ(unscaled.value, 10.0f);
}

TEST_F(TweenRunnerTest, ADestroyedOwnerStopsItsTweenSilentlyAndKillAllStopsAnOwnersTweens) {
    Dial& doomed = MakeDial("Doomed");
    Dial& kept = MakeDial("Kept");
    TweenHandle doomedTween = TweenDial(doomed, 10.0f, 1.0f);
    TweenHandle keptX = TweenDial(kept, 10.0f, 1.0f);
    engine_.RunFrame();
    engine_.Destroy(&doomed.gameObject());
    engine_.RunFrame(); // the object goes at the end of this frame
    engine_.RunFor(0.5f);
    EXPECT_FALSE(doomedTween.IsActive());
    EXPECT_TRUE(keptX.IsActive());
    EXPECT_FALSE(engine_.log().Contains("Tween", engine::LogLevel::Error));

    TweenHandle keptY = TweenDial(kept, -10.0f, 1.0f);
    Tweens& tweens = TweenRunner::For(engine_);
    // A null owner does not stand for every tween: both of kept's go on until the next call names
    // it.
    EXPECT_EQ(tweens.KillAll(nullptr), 0);
    EXPECT_EQ(tweens.KillAll(&kept), 2);
    EXPECT_FALSE(keptX.IsActive());
    EXPECT_FALSE(keptY.IsActive());
    const float frozen = kept.value;
    engine_.RunFor(0.5f);
    EXPECT_EQ(kept.value, frozen);
}

TEST_F(TweenRunnerTest, ARunnerTheSceneAddsIsTheOneUsed) {
    auto* runner = engine_.CreateObject("SceneTweens")->AddComponent<TweenRunner>();
    EXPECT_EQ(&TweenRunner::For(engine_), &runner->tweens());
    runner->SetEnabled(false); // a disabled runner is passed over
    // For adds a second runner here, hence the count of two below.
    EXPECT_NE(&TweenRunner::For(engine_), &runner->tweens());
    EXPECT_EQ(engine_.FindObjectsOfType<TweenRunner>().size(), 2u);
}

} // namespace
} // namespace kit::tween
