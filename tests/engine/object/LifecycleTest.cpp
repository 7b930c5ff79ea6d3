/*
 * Pins down when component hooks run, in which order, and what happens when objects are hidden,
 * destroyed or throw. Probes write lines such as "A.Awake" to a shared journal, and the tests
 * compare its contents, often clearing it first to isolate one phase. Creation and enable hooks
 * run as soon as an object is shown, unless a BuildScope holds them back; start and update hooks
 * run inside RunFrames, and destruction is carried out at the end of a frame.
 */
#include "engine/EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

using test::Journal;
using test::OrderedProbe;
using test::Probe;

class LifecycleTest : public test::EngineTest {};

TEST_F(LifecycleTest, CreationStepRunsForADisabledComponentButNothingElseDoes) {
    GameObject* object = Make("A");
    // The callback runs before the creation step, which is why switching the probe off here is
    // early enough to suppress OnEnable.
    Probe* probe = Add(object, "A", [](Probe& p) { p.SetEnabled(false); });
    RunFrames(2);
    EXPECT_EQ(Only("A."), (Journal{"A.Awake"}));

    // Awake isn't repeated: enabling only adds OnEnable, and Start follows in the next frame ahead
    // of that frame's other steps.
    probe->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(Lines("A."), (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                                    "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedHiddenGetsItsCreationStepWhenFirstShown) {
    GameObject* parent = Make("Parent");
    parent->SetActive(false);
    GameObject* object = Make("A", &parent->transform());
    Add(object, "A");
    RunFrames(2);
    // The journal holds nothing but frame marks: while the parent is hidden, even Awake is held
    // back.
    EXPECT_EQ(journal, (Journal{"frame 1", "frame 2"}));
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(object->activeInHierarchy());

    parent->SetActive(true);
    // Showing the parent runs both hooks inside SetActive, before another frame begins; only Start
    // waits for the frame.
    EXPECT_EQ(Lines("A."), (Journal{"A.Awake", "A.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(Lines("A."), (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                                    "A.LateUpdate"}));
}

TEST_F(LifecycleTest, EnableAndDisableFollowTheComponentAndEveryParent) {
    GameObject* root = Make("Root");
    GameObject* middle = Make("Middle", &root->transform());
    Probe* probe = Add(Make("A", &middle->transform()), "A");
    RunFrames(1);
    // Drops the hooks of the first frame so that the list below holds only what the switches
    // cause.
    journal.clear();

    probe->SetEnabled(false);
    probe->SetEnabled(false); // no change, no hook
    probe->SetEnabled(true);
    root->SetActive(false); // hides A through two levels
    middle->SetActive(false);
    root->SetActive(true); // A stays hidden: Middle is still hidden
    middle->SetActive(true);
    probe->SetEnabled(false);
    root->SetActive(false); // already disabled: nothing to say
    root->SetActive(true);
    // A hook fires only when the combined state changes, that is, the component's own flag
    // together with the visibility of its object and of the parents above it. Eight of the ten
    // calls come between the first and last hook, yet only five cross that line.
    EXPECT_EQ(journal,
              (Journal{"A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.OnDisable"}));

    probe->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(Lines("A.Start").size(), 0u) << "a component starts once";
    // One update came from the frame before the switches and one from the frame after, so being
    // disabled and enabled again neither loses nor repeats a frame.
    EXPECT_EQ(probe->updates, 2);
}

TEST_F(LifecycleTest, DisableHookRunsOnlyAfterAnEnableHook) {
    // A component that switches itself off (or hides its object) in its creation step was
    // never enabled, so it is never disabled either.
    Add(Make("A"), "A", [](Probe& p) { p.onAwake = [](Probe& self) { self.SetEnabled(false); }; });
    GameObject* hider = Make("B");
    Add(hider, "B",
        [](Probe& p) { p.onAwake = [](Probe& self) { self.gameObject().SetActive(false); }; });
    RunFrames(1);
    EXPECT_EQ(Lines("."), (Journal{"A.Awake", "B.Awake"}));

    hider->SetActive(true);
    // Awake has already run and isn't repeated; showing the object gives B the OnEnable it missed.
    // A stays off by its own flag.
    EXPECT_EQ(Lines("B."), (Journal{"B.Awake", "B.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedWhileItsObjectIsShownIsEnabledOnce) {
    GameObject* object = Make("A");
    object->SetActive(false);
    Add(object, "A",
        [this](Probe& p) { p.onAwake = [this](Probe& self) { Add(&self.gameObject(), "B"); }; });
    object->SetActive(true);
    // Showing the object runs A.Awake, which adds B to an object that is already visible, so B
    // goes through both hooks at once, nested inside A's. The activation still under way must then
    // not enable B a second time.
    EXPECT_EQ(journal, (Journal{"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    GameObject* parent = Make("Parent");
    Add(parent, "Parent");
    GameObject* child = Make("Child", &parent->transform());
    Probe* childProbe = Add(child, "Child");
    // Handles are taken before the destruction, to show that they stay valid until the end of the
    // frame and turn null after it.
    const Ref<GameObject> parentRef(parent);
    const Ref<Probe> childRef(childProbe);
    // The nested callbacks capture locals by reference, which is sound because they run only
    // within this test's RunFrames call.
    Add(Make("Killer"), "Killer", [&](Probe& p) {
        p.onUpdate = [&](Probe& self) {
            self.Destroy(parent);
            EXPECT_TRUE(parentRef) << "still there until the end of the frame";
            EXPECT_TRUE(childRef);
            EXPECT_EQ(self.engine().FindByPath("Parent/Child"), child);
        };
    });
    RunFrames(1);

    EXPECT_EQ(Lines("Parent.").back(), "Parent.OnDestroy");
    // Child's late update still runs after the request made during the update step, and the
    // disable hook comes before the destroy hook. No FixedUpdate appears because the first frame
    // has no physics step.
    EXPECT_EQ(Only("Child."),
              (Journal{"Child.Awake", "Child.OnEnable", "frame 1", "Child.Start", "Child.Update",
                       "Child.LateUpdate", "Child.OnDisable", "Child.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(engine.FindByPath("Parent"), nullptr);
    // Only Killer is left: destroying Parent removed its child as well.
    EXPECT_EQ(engine.AllObjects().size(), 1u);
}

TEST_F(LifecycleTest, HiddenObjectIsDestroyedWithoutADisableHook) {
    GameObject* object = Make("A");
    Add(object, "A");
    // The disable hook runs here, and the journal is cleared after it, so a second one during
    // destruction would show up below.
    object->SetActive(false);
    journal.clear();
    engine.Destroy(object);
    RunFrames(1);
    EXPECT_EQ(journal, (Journal{"frame 1", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, RemovingOneComponentLeavesTheRest) {
    GameObject* object = Make("A");
    Probe* first = Add(object, "First");
    // OrderedProbe<1> is also found by a search for Probe, which lets GetComponent fall through to
    // Second once First has gone.
    Probe* second = Add<OrderedProbe<1>>(object, "Second");
    const Ref<Probe> firstRef(first);
    RunFrames(1);
    journal.clear();

    engine.Destroy(first);
    engine.Destroy(first); // asking twice in a frame changes nothing
    EXPECT_EQ(object->GetComponent<Probe>(), first) << "removal waits for the end of the frame";
    RunFrames(1);
    EXPECT_EQ(Lines("First."), (Journal{"First.FixedUpdate", "First.Update", "First.LateUpdate",
                                        "First.OnDisable", "First.OnDestroy"}));
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(object->GetComponent<Probe>(), second);
    EXPECT_EQ(object->components().size(), 2u); // the transform and Second

    RunFrames(1);
    // Second ran in all three frames, including the one in which its neighbour was removed.
    EXPECT_EQ(second->updates, 3);
    EXPECT_TRUE(object->Alive());
}

TEST_F(LifecycleTest, ComponentAndItsObjectDestroyedInOneFrameDieOnce) {
    GameObject* object = Make("A");
    Probe* probe = Add(object, "A");
    // The component is asked for on its own, through its object, and again on its own; the three
    // requests must still yield one disable and destroy pair.
    engine.Destroy(probe);
    engine.Destroy(object);
    engine.Destroy(probe);
    RunFrames(1);
    // "OnD" picks out both OnDisable and OnDestroy.
    EXPECT_EQ(Lines("OnD"), (Journal{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_TRUE(engine.AllObjects().empty());
}

// A handle's token is made with the object's first handle: one taken while the target lives
// reads as null once it is destroyed, and one first taken (from a destroy hook) to a component
// already destroyed in the same pass reads as null at once.
TEST_F(LifecycleTest, HandlesTakenAtAnyTimeReadAsNullOnceTheTargetIsDestroyed) {
    GameObject* object = Make("A");
    Probe* first = Add(object, "First");
    // Starts as true so that the test also fails if the destroy hook never runs.
    bool firstSeenLive = true;
    Add(object, "Second", [&firstSeenLive, first](Probe& p) {
        p.onDestroy = [&firstSeenLive, first](Probe&) {
            firstSeenLive = Ref<Probe>(first).Get() != nullptr;
        };
    });
    const Ref<GameObject> objectRef(object);
    engine.Destroy(object);
    RunFrames(1);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_FALSE(firstSeenLive);
}

TEST_F(LifecycleTest, DestroyHookMayDestroyMore) {
    GameObject* other = Make("Other");
    Add(other, "Other");
    GameObject* object = Make("A");
    // The hook asks for Other while the end-of-frame pass is already running. The pass must pick
    // up requests added along the way, since both objects have to be gone after a single frame.
    Add(object, "A",
        [other](Probe& p) { p.onDestroy = [other](Probe& self) { self.Destroy(other); }; });
    engine.Destroy(object);
    RunFrames(1);
    EXPECT_EQ(Lines("OnDestroy"), (Journal{"A.OnDestroy", "Other.OnDestroy"}));
    EXPECT_TRUE(engine.AllObjects().empty());
}

TEST_F(LifecycleTest, ExecutionOrderRulesCreationStartAndFrameSteps) {
    {
        // Without the scope each probe would run Awake as soon as it was added, so Late would come
        // first. Holding the steps back lets them be sorted across the whole batch.
        Engine::BuildScope scope(engine);
        Add<OrderedProbe<10>>(Make("Late"), "Late");
        Add<OrderedProbe<-5>>(Make("Early1"), "Early1");
        Add<Probe>(Make("Plain"), "Plain");
        Add<OrderedProbe<-5>>(Make("Early2"), "Early2");
        EXPECT_TRUE(journal.empty()) << "creation steps wait for the scope to close";
    }
    // Lower orders go first, and equal ones keep the order of creation: Early1 precedes Early2,
    // both at -5, and the unordered Plain falls between -5 and 10.
    Journal order = {"Early1", "Early2", "Plain", "Late"};
    // Captures order by reference, so assigning a new list further down changes what later calls
    // expect.
    const auto expect = [&](const std::string& hook) {
        Journal expected;
        for (const std::string& label : order) {
            expected.push_back(label + "." + hook);
        }
        EXPECT_EQ(Lines("." + hook), expected) << hook;
    };
    RunFrames(1);
    expect("Awake");
    expect("Start");
    expect("Update");
    expect("LateUpdate");
    journal.clear();
    RunFrames(1); // the first frame with a physics step
    expect("FixedUpdate");
    expect("Update");

    // A later component takes its place by its order, not at the end.
    Add<OrderedProbe<0>>(Make("Plain2"), "Plain2");
    // The lowest order added last must move to the front, while Plain2, at 0, goes after the
    // existing Plain.
    Add<OrderedProbe<-10>>(Make("First"), "First");
    order = {"First", "Early1", "Early2", "Plain", "Plain2", "Late"};
    // Removes the creation hooks of the two new probes and the previous frame's lines, leaving one
    // frame to compare.
    journal.clear();
    RunFrames(1);
    expect("Update");
    expect("LateUpdate");
}

TEST_F(LifecycleTest, BuildScopeLetsFieldsBeSetBeforeTheCreationStep) {
    struct Needy : Component {
        int speed = 0;
        // -1 marks that Awake hasn't run, which a default speed of 0 couldn't show.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = speed; }
    };
    Needy* needy = nullptr;
    {
        Engine::BuildScope outer(engine);
        {
            Engine::BuildScope inner(engine);
            needy = Make("A")->AddComponent<Needy>();
            // Set after AddComponent has returned, yet still ahead of Awake, because a scope is
            // open.
            needy->speed = 7;
        }
        EXPECT_EQ(needy->seenInAwake, -1) << "only the outermost scope runs creation steps";
    }
    // Closing the outer scope ran Awake, which saw the 7 set earlier and not the initial 0.
    EXPECT_EQ(needy->seenInAwake, 7);
}

TEST_F(LifecycleTest, ThrowingHookLogsAnErrorAndTheGameGoesOn) {
    Probe* thrower = Add(Make("Thrower"), "Thrower", [](Probe& p) {
        // Start and update hooks and the queued input each throw a different message, so the log
        // shows that each of the three places catches for itself.
        p.onStart = [](Probe&) { throw std::runtime_error("start broke"); };
        p.onUpdate = [](Probe&) { throw std::out_of_range("index 3 of 2"); };
    });
    Probe* other = Add(Make("Other"), "Other");
    engine.QueueInput([] { throw std::logic_error("input broke"); });
    RunFrames(2);
    EXPECT_TRUE(LoggedError("start broke"));
    EXPECT_TRUE(LoggedError("index 3 of 2"));
    EXPECT_TRUE(LoggedError("input broke"));
    // The count reaches 2 although the update callback throws in both frames and Start failed
    // before them, so a failing component is neither disabled nor skipped.
    EXPECT_EQ(thrower->updates, 2) << "an error ends that hook only";
    EXPECT_EQ(other->updates, 2);
}

TEST_F(LifecycleTest, ReachingThroughAHandleToADestroyedObjectEndsTheHookWithAnError) {
    GameObject* target = Make("Target");
    const Ref<GameObject> ref(target);
    Probe* user = Add(Make("User"), "User", [&ref](Probe& p) {
        p.onUpdate = [&ref](Probe& self) {
            // In the second frame the arrow on the handle throws in place of following a dangling
            // pointer, so the note after it isn't written.
            self.Note(ref->name()); // throws once the target is gone
            self.Note("after");
        };
    });
    engine.Destroy(target);
    RunFrames(2);
    // One line each for the name and for "after" means that both notes were written in frame 1 and
    // neither in frame 2.
    EXPECT_EQ(Lines("User.Target").size(), 1u) << "frame 1, before the end of the frame";
    EXPECT_EQ(Lines("User.after").size(), 1u);
    EXPECT_TRUE(LoggedError("destroyed"));
    EXPECT_EQ(user->updates, 2);
    // A handle that never had a target throws the same way when dereferenced.
    EXPECT_THROW(*Ref<GameObject>(), MissingObjectError);
}

TEST_F(LifecycleTest, ThrowingSomethingOtherThanAnExceptionIsCaughtToo) {
    Probe* thrower =
        Add(Make("Thrower"), "Thrower", [](Probe& p) { p.onUpdate = [](Probe&) { throw 42; }; });
    Probe* other = Add(Make("Other"), "Other");
    RunFrames(2);
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(other->updates, 2);
    // An int carries no message, so the log is checked for the thrower's label instead.
    EXPECT_TRUE(LoggedError("Thrower"));
}

} // namespace
} // namespace engine
