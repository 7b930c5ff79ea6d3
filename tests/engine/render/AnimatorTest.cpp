/*
 * Checks how an Animator moves through a graph of states and poses named child parts from the
 * clips of those states. The fixture builds a body with an arm and a leg and a graph of three
 * states, of which only Wave starts with a clip. Tests set transitions and parameters, run frames,
 * then read back the state name and the arm's yaw. The animator holds the same controller object
 * as the fixture, so edits to the graph after construction reach it.
 */
#include "engine/render/Animator.h"

#include "engine/EngineFixture.h"
#include "engine/object/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::test {
namespace {

using Kind = AnimatorController::Condition::Kind;

// A clip that turns "Arm" from 0 to `degrees` about y over one second.
std::shared_ptr<const AnimationClip> Swing(float degrees, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    clip->loop = loop;
    clip->tracks.push_back({"Arm",
                            {{0.0f, {0, 0, 0}, Quaternion::Euler(0, 0, 0)},
                             {1.0f, {0, 0, 0}, Quaternion::Euler(0, degrees, 0)}}});
    return clip;
}

class AnimatorStateTest : public EngineTest {
protected:
    AnimatorStateTest() {
        Engine::BuildScope scope(engine);
        GameObject* body = Make("Body");
        arm = &Make("Arm", &body->transform())->transform();
        arm->SetLocalEulerAngles({0.0f, 5.0f, 0.0f}); // its rest pose
        leg = &Make("Leg", &body->transform())->transform();
        leg->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
        animator = body->AddComponent<Animator>();
        graph = std::make_shared<AnimatorController>();
        // Idle is added first because the graph starts in its first state; the tests count on
        // beginning here.
        idle = graph->AddState("Idle", nullptr);
        wave = graph->AddState("Wave", Swing(90.0f, false));
        rest = graph->AddState("Rest", nullptr);
        animator->controller = graph;
    }

    float ArmYaw() const { return arm->localEulerAngles().y; }

    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<AnimatorController> graph;
    int idle = 0, wave = 0, rest = 0;
};

TEST_F(AnimatorStateTest, ConditionsDecideWhetherATransitionFires) {
    struct Row {
        const char* what;
        AnimatorController::Condition condition;
        void (*set)(Animator&);
        bool fires;
    };
    const Row rows[] = {
        {"unset trigger", {Kind::Trigger, "Go"}, [](Animator&) {}, false},
        {"set trigger", {Kind::Trigger, "Go"}, [](Animator& a) { a.SetTrigger("Go"); }, true},
        {"reset trigger",
         {Kind::Trigger, "Go"},
         [](Animator& a) {
             a.SetTrigger("Go");
             a.ResetTrigger("Go");
         },
         false},
        {"bool true", {Kind::If, "On"}, [](Animator& a) { a.SetBool("On", true); }, true},
        {"bool false", {Kind::If, "On"}, [](Animator& a) { a.SetBool("On", false); }, false},
        {"not, never set", {Kind::IfNot, "On"}, [](Animator&) {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Working on a copy leaves the fixture's graph without transitions while each row gets
        // exactly one.
        auto local = std::make_shared<AnimatorController>(*graph);
        local->transitions = {{idle, rest, {row.condition}, -1.0f, 0.0f}};
        animator->controller = local;
        animator->Rebind();
        // The rows share one animator, so values left by the row before must be cleared. This also
        // means the IfNot row finds "On" explicitly false.
        animator->SetBool("On", false);
        animator->ResetTrigger("Go");
        row.set(*animator);
        RunFrames();
        EXPECT_EQ(animator->currentStateName(), row.fires ? "Rest" : "Idle");
        // A trigger is consumed by the transition it fires.
        EXPECT_FALSE(row.fires && animator->IsTriggerSet("Go"));
    }
}

TEST_F(AnimatorStateTest, AnyStateOutranksTheCurrentStatesOwnAndSkipsItsTargetUnlessToSelf) {
    // Both transitions wait for the same bool and the state's own is listed first, so reaching
    // Rest shows that rank decides and not list order.
    graph->transitions = {{idle, wave, {{Kind::If, "On"}}, -1.0f, 0.0f},
                          {AnimatorController::kAnyState, rest, {{Kind::If, "On"}}, -1.0f, 0.0f}};
    animator->SetBool("On", true);
    RunFrames();
    EXPECT_EQ(animator->currentStateName(), "Rest");
    // In its own target, an any-state transition waits ...
    RunFrames(3);
    EXPECT_EQ(animator->currentStateName(), "Rest");
    // The frame that enters the state already counts towards its time: one entering frame plus
    // three more gives 4/60 s.
    EXPECT_NEAR(animator->currentStateTime(), 4.0f / 60.0f, 1e-4f);
    // ... unless it may start its target over.
    graph->transitions[1].toSelf = true;
    // "On" is still true, so the transition fires again and the time falls back to that of a
    // single frame.
    RunFrames();
    EXPECT_NEAR(animator->currentStateTime(), 1.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorStateTest, ClipsPoseThePartsAndExitTimeWaitsForTheClip) {
    // An exit time of -1 lets the trigger act at once, while 1.0 with no conditions makes Wave
    // leave by itself when its clip has played through.
    graph->transitions = {{idle, wave, {{Kind::Trigger, "Go"}}, -1.0f, 0.0f},
                          {wave, idle, {}, 1.0f, 0.0f}};
    RunFrames();
    EXPECT_NEAR(ArmYaw(), 5.0f, 1e-3f); // no clip: the rest pose stays
    animator->SetTrigger("Go");
    engine.RunFor(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    // Half of the one-second swing to 90 degrees is 45. One frame is worth 1.5 degrees, which the
    // tolerance of 2 allows for.
    EXPECT_NEAR(ArmYaw(), 45.0f, 2.0f);
    EXPECT_NEAR(leg->localEulerAngles().x, 10.0f, 1e-3f); // the clip does not move it
    engine.RunFor(0.45f);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    EXPECT_NEAR(ArmYaw(), 85.5f, 2.0f);
    // This brings the total to 1.05 s, past the clip's end. Idle has no clip, so the arm must
    // return to its rest yaw of 5 and not stay near 90.
    engine.RunFor(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(ArmYaw(), 5.0f, 1e-3f);
}

TEST_F(AnimatorStateTest, ACrossFadeBlendsThePosesAndHoldsWhilePaused) {
    graph->states[static_cast<std::size_t>(idle)].motion = Swing(0.0f, true);
    graph->states[static_cast<std::size_t>(rest)].motion = Swing(0.0f, true);
    graph->states[static_cast<std::size_t>(rest)].motion = [] {
        auto clip = std::make_shared<AnimationClip>();
        // A single key gives a constant pose, so during the fade the yaw depends on the blend
        // weight alone.
        clip->tracks.push_back({"Arm", {{0.0f, {}, Quaternion::Euler(0, 60, 0)}}});
        return clip;
    }();
    graph->transitions = {{idle, rest, {{Kind::If, "On"}}, -1.0f, 1.0f},
                          {rest, idle, {{Kind::IfNot, "On"}}, -1.0f, 0.0f}};
    animator->SetBool("On", true);
    engine.RunFor(0.5f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_NEAR(animator->transitionProgress(), 0.5f, 0.02f);
    // Idle's clip holds the arm at 0 and Rest's at 60, so half way through the one-second fade
    // gives 30.
    EXPECT_NEAR(ArmYaw(), 30.0f, 1.5f);
    // No transition is taken during a cross-fade.
    animator->SetBool("On", false);
    RunFrames();
    // The fade's target already counts as the current state while the blend is running.
    EXPECT_EQ(animator->currentStateName(), "Rest");
    // Without this the way back to Idle would be open as soon as the fade ended, and the final yaw
    // of 60 would not be reached.
    animator->SetBool("On", true);

    engine.time().SetTimeScale(0.0f);
    RunFrames(2); // the first still carries the last frame's time
    const float held = animator->transitionProgress();
    RunFrames(60);
    EXPECT_FLOAT_EQ(animator->transitionProgress(), held);

    engine.time().SetTimeScale(1.0f);
    // The fade stood slightly past half, so 0.6 s more is enough to finish it.
    engine.RunFor(0.6f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(ArmYaw(), 60.0f, 1e-2f);
}

TEST_F(AnimatorStateTest, AGraphSwappedForASmallerOneStartsOverInItsDefaultState) {
    graph->transitions = {{idle, rest, {{Kind::If, "On"}}, -1.0f, 0.0f}};
    animator->SetBool("On", true);
    RunFrames();
    // Rest has index 2, which does not exist in the one-state graph below; an index carried over
    // would point past its states.
    ASSERT_EQ(animator->currentState(), rest);
    auto small = std::make_shared<AnimatorController>();
    small->AddState("Only", Swing(30.0f, true));
    animator->controller = small;
    // Asked before a frame has run, so the name must already be right straight after the swap.
    EXPECT_EQ(animator->currentStateName(), "Only");
    RunFrames(2);
    EXPECT_EQ(animator->currentStateName(), "Only");
}

} // namespace
} // namespace engine::test
