/*
 * These tests cover the life of a routine: it runs at once to its first wait, resumes at the point
 * of the frame that the wait names, and ends by returning, by throwing or by being stopped.
 * Routines write to the journal, and the tests read back the order of lines or the frame number of
 * the resumption. Frames move only through RunFrames, so waits in seconds come down to exact frame
 * counts. Other tests stop a routine through its object, or let one routine wait for another.
 */
#include "engine/runtime/Routine.h"

#include "engine/EngineFixture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

using test::Journal;
using test::Probe;

class RoutineTest : public test::EngineTest {
protected:
    // A quiet owner: its hooks stay out of the journal, so only the routines write there.
    Probe* Owner(const std::string& name = "Owner", Transform* parent = nullptr) {
        Probe* owner = Add(Make(name, parent), name);
        // Cleared only after Add, so the creation lines are already written; tests that compare
        // the whole journal clear it first.
        owner->journal = nullptr;
        return owner;
    }
};

// The label and the wait are taken by value, so they live in the coroutine's own frame across the
// suspension. The journal is only referred to and must outlive the routine.
template <class Wait>
Routine NoteAround(Journal& journal, std::string label, Wait wait) {
    journal.push_back(label + ".begin");
    co_await wait;
    journal.push_back(label + ".end");
}

// Never returns, so it can end only by being stopped from outside.
Routine Ticker(Journal& journal, std::string label) {
    for (;;) {
        co_await NextFrame();
        journal.push_back(label + ".tick");
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    Probe* owner = Owner();
    journal.clear();
    const RoutineHandle handle = owner->StartCoroutine(NoteAround(journal, "R", NextFrame()));
    EXPECT_EQ(journal, (Journal{"R.begin"}));
    EXPECT_TRUE(handle.IsRunning());
    RunFrames(1);
    // The wait began before frame 1, so the next frame is frame 1 itself.
    EXPECT_EQ(journal, (Journal{"R.begin", "frame 1", "R.end"}));
    EXPECT_FALSE(handle.IsRunning());
}

// Each wait, started from a frame step of frame 1, and where it resumes.
struct WaitCase {
    const char* name;
    // Makes a fresh routine for the test; the body runs only once StartCoroutine gets it.
    std::function<Routine(Journal&)> start;
    Journal expected; // lines of the routine "R" and of the probe's frame steps
};

class WaitTest : public test::EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesAtItsPointOfTheFrame) {
    Add(Make("P"), "P", [this](Probe& p) {
        p.onUpdate = [this](Probe& self) {
            // Starts the routine in frame 1 only; otherwise each Update would add another one.
            if (engine.time().frameCount() == 1) {
                self.StartCoroutine(GetParam().start(journal));
            }
        };
    });
    RunFrames(3);
    Journal seen;
    for (const std::string& line : journal) {
        // Leaves out the probe's other hooks, such as Start and LateUpdate. Frame 1 has no physics
        // step here, so a wait for the next one resumes in frame 2, before P.Update, while a wait
        // for the end of the frame is over within frame 1.
        if (line.starts_with("R.") || line == "P.Update" || line == "P.FixedUpdate" ||
            line.starts_with("frame ")) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTest,
    ::testing::Values(WaitCase{"NextFrame",
                               [](Journal& j) { return NoteAround(j, "R", NextFrame()); },
                               {"frame 1", "P.Update", "R.begin", "frame 2", "P.FixedUpdate",
                                "P.Update", "R.end", "frame 3", "P.FixedUpdate", "P.Update"}},
                      WaitCase{"ZeroSeconds",
                               [](Journal& j) { return NoteAround(j, "R", WaitForSeconds(0.0f)); },
                               {"frame 1", "P.Update", "R.begin", "frame 2", "P.FixedUpdate",
                                "P.Update", "R.end", "frame 3", "P.FixedUpdate", "P.Update"}},
                      WaitCase{"EndOfFrame",
                               [](Journal& j) { return NoteAround(j, "R", EndOfFrame()); },
                               {"frame 1", "P.Update", "R.begin", "R.end", "frame 2",
                                "P.FixedUpdate", "P.Update", "frame 3", "P.FixedUpdate",
                                "P.Update"}},
                      WaitCase{"NextPhysicsStep",
                               [](Journal& j) { return NoteAround(j, "R", NextPhysicsStep()); },
                               {"frame 1", "P.Update", "R.begin", "frame 2", "P.FixedUpdate",
                                "R.end", "P.Update", "frame 3", "P.FixedUpdate", "P.Update"}}),
    [](const ::testing::TestParamInfo<WaitCase>& waitCase) { return waitCase.param.name; });

// Writes down the frame in which the wait ended, on the scaled clock or on the real one.
Routine NoteWhenDue(Journal& journal, Time& time, float seconds, bool realTime) {
    if (realTime) {
        co_await WaitForSecondsRealtime(seconds);
    } else {
        co_await WaitForSeconds(seconds);
    }
    journal.push_back("due at frame " + std::to_string(time.frameCount()));
}

TEST_F(RoutineTest, OneSecondWaitResumesOnTheSixtyFirstFrame) {
    // Started in frame 1 at game time 0; frame 61 is the first that starts at 60/60 s.
    Add(Make("P"), "P", [this](Probe& p) {
        p.onStart = [this](Probe& self) {
            self.StartCoroutine(NoteWhenDue(journal, engine.time(), 1.0f, false));
        };
    });
    RunFrames(60);
    // Frame 60 starts at 59/60 s, so a wait that ended one frame early would show up here.
    EXPECT_TRUE(Lines("due").empty());
    RunFrames(1);
    EXPECT_EQ(Lines("due"), (Journal{"due at frame 61"}));
    EXPECT_GE(engine.time().time(), 1.0f);
}

// At scale zero only the real-time wait moves on: 0.5 s is 30 frames of 1/60 s, so it is due in
// frame 31. The scaled wait stays frozen through all 90 frames and still needs its full half
// second afterwards.
TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    Probe* owner = Owner();
    engine.time().SetTimeScale(0.0f);
    owner->StartCoroutine(NoteWhenDue(journal, engine.time(), 0.5f, false));
    owner->StartCoroutine(NoteWhenDue(journal, engine.time(), 0.5f, true));
    RunFrames(90);
    EXPECT_EQ(Lines("due"), (Journal{"due at frame 31"})) << "the real-time wait";

    engine.time().SetTimeScale(1.0f);
    RunFrames(60);
    // Frame 91 carries the first scaled frame; frame 121 starts 30 frames of game time later.
    EXPECT_EQ(Lines("due"), (Journal{"due at frame 31", "due at frame 121"}));
}

// What happens to a running routine, and whether it keeps running.
struct StopCase {
    const char* name;
    std::function<void(Engine&, Probe& owner, GameObject& parent)> act;
    // The action comes after frame 1. A routine stopped at once has 1 tick, one whose object or
    // component is destroyed also ticks in frame 2, and one that is not stopped reaches 6.
    int ticks; // of 6 frames: the routine ticks once a frame while it runs
};

class StopTest : public test::EngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, RoutineBelongsToItsObject) {
    GameObject* parent = Make("Parent");
    Probe* owner = Add(Make("Owner", &parent->transform()), "Owner");
    // The action may destroy any of these, so they are checked through references that turn false
    // rather than through raw pointers.
    const Ref<GameObject> parentRef(parent);
    const Ref<GameObject> ownerObject(&owner->gameObject());
    const Ref<Probe> ownerRef(owner);
    const RoutineHandle handle = owner->StartCoroutine(Ticker(journal, "R"));
    RunFrames(1);
    GetParam().act(engine, *owner, *parent);
    RunFrames(3);
    // Showing everything again does not bring a stopped routine back.
    if (parentRef) {
        parentRef->SetActive(true);
    }
    if (ownerObject) {
        ownerObject->SetActive(true);
    }
    if (ownerRef) {
        ownerRef->SetEnabled(true);
    }
    // Brings the total to 1 + 3 + 2 = 6 frames, the number an unstopped routine ticks.
    RunFrames(2);
    EXPECT_EQ(static_cast<int>(Lines("R.tick").size()), GetParam().ticks);
    // Only the routine that was never stopped still counts as running.
    EXPECT_EQ(handle.IsRunning(), GetParam().ticks == 6);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopTest,
    ::testing::Values(
        StopCase{"HideOwnObject",
                 [](Engine&, Probe& o, GameObject&) { o.gameObject().SetActive(false); }, 1},
        StopCase{"HideParent", [](Engine&, Probe&, GameObject& p) { p.SetActive(false); }, 1},
        StopCase{"DestroyObject",
                 [](Engine& e, Probe& o, GameObject&) { e.Destroy(&o.gameObject()); },
                 2}, // destruction waits for the end of the frame
        StopCase{"DestroyParent", [](Engine& e, Probe&, GameObject& p) { e.Destroy(&p); }, 2},
        StopCase{"DestroyComponent", [](Engine& e, Probe& o, GameObject&) { e.Destroy(&o); }, 2},
        StopCase{"StopAll", [](Engine&, Probe& o, GameObject&) { o.StopAllCoroutines(); }, 1},
        StopCase{"DisableComponent", [](Engine&, Probe& o, GameObject&) { o.SetEnabled(false); },
                 6}),
    [](const ::testing::TestParamInfo<StopCase>& stopCase) { return stopCase.param.name; });

TEST_F(RoutineTest, StartingOnAHiddenObjectIsRefused) {
    Probe* owner = Owner();
    owner->gameObject().SetActive(false);
    journal.clear();
    const RoutineHandle handle = owner->StartCoroutine(NoteAround(journal, "R", NextFrame()));
    EXPECT_FALSE(handle.IsRunning());
    // The routine object had already been made for the call, so the empty journal also shows that
    // its body does not run before it is accepted.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(LoggedError("Owner"));
    // A refused routine is not kept for later: showing the object does not start it.
    owner->gameObject().SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(Lines("R.").empty());
}

Routine HideSelf(Journal& journal, GameObject& object) {
    co_await NextFrame();
    journal.push_back("R.hiding");
    object.SetActive(false);
    journal.push_back("R.hidden"); // the rest of this step still runs
    // The routine was stopped while it ran, so it suspends here and is not resumed.
    co_await NextFrame();
    journal.push_back("R.after");
}

// Hides the object before the first wait, while StartCoroutine is still running the body, so the
// handle it returns is already over.
Routine HideSelfAtOnce(Journal& journal, GameObject& object) {
    object.SetActive(false);
    journal.push_back("S.hidden");
    co_await NextFrame();
    journal.push_back("S.after");
}

TEST_F(RoutineTest, RoutineThatHidesItsOwnObjectEndsCleanly) {
    Probe* owner = Owner();
    Probe* other = Owner("Other");
    const RoutineHandle handle = owner->StartCoroutine(HideSelf(journal, owner->gameObject()));
    const RoutineHandle atOnce =
        other->StartCoroutine(HideSelfAtOnce(journal, other->gameObject()));
    RunFrames(3);
    EXPECT_EQ(Lines("R."), (Journal{"R.hiding", "R.hidden"}));
    EXPECT_EQ(Lines("S."), (Journal{"S.hidden"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(atOnce.IsRunning());
    // The scheduler keeps no entry for either routine once both have ended.
    EXPECT_EQ(engine.routines().Count(), 0u);
}

// With zero frames the loop is skipped and the routine ends inside StartCoroutine.
Routine Inner(Journal& journal, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
    }
    journal.push_back("inner.done");
}

Routine Outer(Journal& journal, Component& owner, Time& time) {
    // The inner routine starts before frame 1 and waits three times, so it ends in frame 3. The
    // outer one resumes in that same frame, right after it.
    const RoutineHandle inner = owner.StartCoroutine(Inner(journal, 3));
    co_await inner;
    journal.push_back("outer.resumed at frame " + std::to_string(time.frameCount()));
    co_await owner.StartCoroutine(Inner(journal, 0)); // already over: no wait at all
    journal.push_back("outer.done");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    Probe* owner = Owner();
    journal.clear();
    owner->StartCoroutine(Outer(journal, *owner, engine.time()));
    RunFrames(4);
    EXPECT_EQ(Only("."), (Journal{"frame 1", "frame 2", "frame 3", "inner.done",
                                  "outer.resumed at frame 3", "inner.done", "outer.done"}));
}

Routine Await(Journal& journal, RoutineHandle awaited) {
    co_await awaited;
    journal.push_back("waiter.resumed");
}

// The ticker never ends by itself, so the waiter can resume only because hiding the other object
// stops the ticker. Without that wake-up it would wait forever.
TEST_F(RoutineTest, AwaitingARoutineThatIsStoppedResumesToo) {
    Probe* owner = Owner();
    Probe* other = Owner("Other");
    const RoutineHandle ticker = other->StartCoroutine(Ticker(journal, "T"));
    owner->StartCoroutine(Await(journal, ticker));
    RunFrames(2);
    EXPECT_TRUE(Lines("waiter").empty());
    other->gameObject().SetActive(false);
    RunFrames(1);
    EXPECT_EQ(Lines("waiter"), (Journal{"waiter.resumed"}));
}

// The wait comes first so that the exception is thrown during a frame and not inside
// StartCoroutine.
Routine Throws(Journal& journal) {
    co_await NextFrame();
    journal.push_back("thrower.before");
    throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, ThrowingRoutineLogsAnErrorAndOthersGoOn) {
    Probe* owner = Owner();
    const RoutineHandle thrower = owner->StartCoroutine(Throws(journal));
    owner->StartCoroutine(Ticker(journal, "T"));
    RunFrames(3);
    EXPECT_TRUE(LoggedError("routine broke"));
    EXPECT_FALSE(thrower.IsRunning());
    // The ticker shares its owner with the thrower, so neither the sibling routine nor the
    // component's own Update suffers from the exception.
    EXPECT_EQ(Lines("T.tick").size(), 3u);
    EXPECT_EQ(owner->updates, 3);
}

} // namespace
} // namespace engine
