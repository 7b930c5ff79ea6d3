/*
 * These tests pin down the order of the steps in one frame by comparing lines that hooks, routines
 * and input callbacks append to a shared journal. The fixture makes each frame hold one physics
 * step, so whole journals can be compared line by line. Objects made before a frame run their
 * creation steps at once and wait for RunFrames to start. A parameterised suite then moves the
 * creation of one component around the frame and checks when it starts.
 */
#include "engine/EngineFixture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::Journal;
using test::Probe;

// One physics step per frame, so that every frame has all of its steps.
Engine::Settings OneStepPerFrame() {
    Engine::Settings settings;
    // Equal steps give one FixedUpdate in each frame, frame 1 included, which the expected
    // journals rely on.
    settings.physicsStep = settings.frameStep;
    settings.echoLog = false;
    return settings;
}

class FrameOrderTest : public test::EngineTest {
protected:
    FrameOrderTest() : EngineTest(OneStepPerFrame()) {}
};

// The journal is held by reference across the wait, so it must outlive the routine.
Routine NoteAfterNextFrame(Journal& journal) {
    co_await NextFrame();
    journal.push_back("routine.NextFrame");
}

Routine NoteAfterPhysicsStep(Journal& journal) {
    co_await NextPhysicsStep();
    journal.push_back("routine.NextPhysicsStep");
}

Routine NoteAtEndOfFrame(Journal& journal) {
    // Resumes after the frame's destruction, so C.OnDestroy is already written by then.
    co_await EndOfFrame();
    journal.push_back("routine.EndOfFrame");
}

// A wait of zero seconds still gives up control: it resumes after the Update calls, beside
// NextFrame, rather than going straight on.
Routine NoteAfterZeroSeconds(Journal& journal) {
    co_await WaitForSeconds(0.0f);
    journal.push_back("routine.WaitForSeconds");
}

// B, made by the input callback, misses the physics step but starts in time for Update. C,
// destroyed from A's LateUpdate, still gets its own LateUpdate, because destruction waits until
// the late updates are over.
TEST_F(FrameOrderTest, OneFrameRunsItsStepsInOrder) {
    Probe* a = Add(Make("A"), "A");
    GameObject* c = Make("C");
    Add(c, "C");
    a->StartCoroutine(NoteAfterNextFrame(journal));
    a->StartCoroutine(NoteAfterZeroSeconds(journal));
    a->StartCoroutine(NoteAfterPhysicsStep(journal));
    a->StartCoroutine(NoteAtEndOfFrame(journal));
    engine.QueueInput([this] {
        journal.push_back("input");
        Add(Make("B"), "B");
    });
    a->onLateUpdate = [c](Probe& self) { self.Destroy(c); };
    // Drops the creation lines of A and C, so the journal begins with the frame.
    journal.clear();

    RunFrames(1);

    EXPECT_EQ(journal, (Journal{
                           "frame 1",       "A.Start",           "C.Start",
                           "A.FixedUpdate", "C.FixedUpdate",     "routine.NextPhysicsStep",
                           "input",         "B.Awake",           "B.OnEnable",
                           "B.Start",       "A.Update",          "C.Update",
                           "B.Update",      "routine.NextFrame", "routine.WaitForSeconds",
                           "A.LateUpdate",  "C.LateUpdate",      "B.LateUpdate",
                           "C.OnDisable",   "C.OnDestroy",       "routine.EndOfFrame",
                       }));
}

// Where in the frame a component is created decides when it starts, but it always starts
// before its first frame step and never inside the call that created it.
struct CreationPoint {
    // Becomes part of the test's name, so it must be unique in the suite and a plain word.
    const char* name;
    // Makes the creator run `create` once, at its point of the frame.
    std::function<void(Engine&, Probe& creator, std::function<void()> create)> arm;
    Journal expected; // the lines about B and the frame lines, up to its first frame step
};

class CreationPointTest : public FrameOrderTest,
                          public ::testing::WithParamInterface<CreationPoint> {};

// The callback is taken by value so that the coroutine keeps its own copy until it resumes.
Routine CreateAtEndOfFrame(std::function<void()> create) {
    co_await EndOfFrame();
    create();
}

TEST_P(CreationPointTest, StartsBeforeItsFirstFrameStep) {
    Probe* creator = Add(Make("A"), "A");
    // Hooks such as Update fire in each of the three frames; this flag keeps creation to the first
    // call. Copies of the callback share it by reference.
    bool done = false;
    const std::function<void()> create = [this, &done] {
        if (done) {
            return;
        }
        done = true;
        Add(Make("B"), "B");
        // Written once Add has returned, so its place shows what ran inside the call: Awake and
        // OnEnable, but not Start.
        journal.push_back("B.created");
    };
    GetParam().arm(engine, *creator, create);
    RunFrames(3);
    // Up to B's first frame step.
    Journal seen = Only("B.");
    const auto first = std::find(seen.begin(), seen.end(), "B.Update");
    ASSERT_NE(first, seen.end());
    // Keeps B.Update as the last line; the assertion above makes first + 1 a valid position.
    seen.erase(first + 1, seen.end());
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, CreationPointTest,
    ::testing::Values(
        CreationPoint{"Start",
                      [](Engine&, Probe& a, std::function<void()> create) {
                          // B joins before the physics step, so it starts in time for FixedUpdate
                          // in frame 1.
                          a.onStart = [create](Probe&) { create(); };
                      },
                      {"frame 1", "B.Awake", "B.OnEnable", "B.created", "B.Start", "B.FixedUpdate",
                       "B.Update"}},
        CreationPoint{"FixedUpdate",
                      [](Engine&, Probe& a, std::function<void()> create) {
                          // The only physics step of frame 1 is under way, so B gets no
                          // FixedUpdate there, yet starts before Update.
                          a.onFixedUpdate = [create](Probe&) { create(); };
                      },
                      {"frame 1", "B.Awake", "B.OnEnable", "B.created", "B.Start", "B.Update"}},
        CreationPoint{
            "Input",
            [](Engine& runner, Probe&, std::function<void()> create) { runner.QueueInput(create); },
            {"frame 1", "B.Awake", "B.OnEnable", "B.created", "B.Start", "B.Update"}},
        CreationPoint{"Update",
                      [](Engine&, Probe& a, std::function<void()> create) {
                          // The starts of frame 1 are over, so B waits for frame 2 and then runs
                          // every step from Start on.
                          a.onUpdate = [create](Probe&) { create(); };
                      },
                      {"frame 1", "B.Awake", "B.OnEnable", "B.created", "frame 2", "B.Start",
                       "B.FixedUpdate", "B.Update"}},
        CreationPoint{"LateUpdate",
                      [](Engine&, Probe& a, std::function<void()> create) {
                          a.onLateUpdate = [create](Probe&) { create(); };
                      },
                      {"frame 1", "B.Awake", "B.OnEnable", "B.created", "frame 2", "B.Start",
                       "B.FixedUpdate", "B.Update"}},
        CreationPoint{"EndOfFrame",
                      [](Engine&, Probe& a, std::function<void()> create) {
                          a.StartCoroutine(CreateAtEndOfFrame(create));
                      },
                      {"frame 1", "B.Awake", "B.OnEnable", "B.created", "frame 2", "B.Start",
                       "B.FixedUpdate", "B.Update"}}),
    [](const ::testing::TestParamInfo<CreationPoint>& point) { return point.param.name; });

TEST_F(FrameOrderTest, CreationOutsideAFrameStartsInTheNextFrame) {
    Probe* b = Add(Make("B"), "B");
    EXPECT_EQ(journal, (Journal{"B.Awake", "B.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(Only("B."), (Journal{"B.Awake", "B.OnEnable", "frame 1", "B.Start", "B.FixedUpdate",
                                   "B.Update", "B.LateUpdate"}));
    EXPECT_EQ(b->updates, 1);
}

// Frame steps declared out of reach of the engine's own look at the type: a private override,
// and one inherited from a base between the component and the engine's class.
class PrivateSteps : public Component {
public:
    Journal* journal = nullptr;

private:
    // The engine calls through the base class's virtual function, so private access here does not
    // matter. The journal must be set before the first frame, as it is not checked for null.
    void Update() override { journal->push_back("private.Update"); }
    void LateUpdate() override { journal->push_back("private.LateUpdate"); }
    void FixedUpdate() override { journal->push_back("private.FixedUpdate"); }
};

class SteppingBase : public Component {
public:
    Journal* journal = nullptr;
    void Update() override { journal->push_back("inherited.Update"); }
    void FixedUpdate() override { journal->push_back("inherited.FixedUpdate"); }
};
class InheritedSteps final : public SteppingBase {};
class NoSteps final : public Component {};

// The components without steps sit in between to show that they do not upset the order, which on
// one object follows AddComponent. InheritedSteps has no LateUpdate line because its base
// overrides only the other two steps.
TEST_F(FrameOrderTest, FrameStepsRunHoweverTheTypeDeclaresThem) {
    GameObject* object = Make("Mixed");
    object->AddComponent<NoSteps>();
    object->AddComponent<PrivateSteps>()->journal = &journal;
    object->AddComponent<NoSteps>();
    object->AddComponent<InheritedSteps>()->journal = &journal;
    RunFrames(2);
    EXPECT_EQ(journal, (Journal{"frame 1", "private.FixedUpdate", "inherited.FixedUpdate",
                                "private.Update", "inherited.Update", "private.LateUpdate",
                                "frame 2", "private.FixedUpdate", "inherited.FixedUpdate",
                                "private.Update", "inherited.Update", "private.LateUpdate"}));
}

} // namespace
} // namespace engine
