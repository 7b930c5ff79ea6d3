/*
 * Builds small hierarchies of game objects in a test engine and compares what their transforms
 * report with poses worked out by hand. A change is made through one object and read back through
 * it or its relatives, which covers world and local poses, parenting, sibling order, lookup by
 * path and active flags. Object creation, the journal and the log checks come from the fixture,
 * and a test clears the journal or log where earlier entries would blur the check. Steps inside a
 * test build on the state left by the steps before them.
 */
#include "engine/object/Transform.h"

#include "engine/EngineFixture.h"
#include "engine/math/MathTestUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::AnglesNear;
using test::Journal;
using test::SameRotation;
using test::VectorNear;

class TransformTest : public test::EngineTest {
protected:
    // Names come back in the order children() yields them, so one comparison with a list checks
    // both which children there are and their sibling order.
    std::vector<std::string> ChildNames(const Transform& parent) {
        std::vector<std::string> names;
        for (const Transform* child : parent.children()) {
            names.push_back(child->gameObject().name());
        }
        return names;
    }
};

TEST_F(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
    Transform& parent = Make("Parent")->transform();
    parent.SetPosition({1.0f, 2.0f, 3.0f});
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f}); // +y yaw turns right: right becomes back
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    Transform& child = Make("Child", &parent)->transform();
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    child.SetLocalScale({1.0f, 3.0f, 1.0f});

    // The local offset is scaled, then turned, then moved: (1, 0, 0) becomes (2, 0, 0), the yaw
    // turns that to (0, 0, -2), and adding (1, 2, 3) gives (1, 2, 1).
    EXPECT_TRUE(VectorNear(child.position(), {1.0f, 2.0f, 1.0f}));
    EXPECT_TRUE(SameRotation(child.rotation(), Quaternion::Euler(0.0f, 180.0f, 0.0f)));
    // Scales multiply axis by axis. The parent's scale is uniform, so the child's own rotation
    // cannot skew the result.
    EXPECT_TRUE(VectorNear(child.lossyScale(), {2.0f, 6.0f, 2.0f}));
    EXPECT_TRUE(VectorNear(child.forward(), Vector3::Back));
    // One unit ahead is scaled to 2 and turned to +x, giving (1 + 2, 2, 3). The inverse undoes the
    // steps in reverse, so the child's world position must give back its local one.
    EXPECT_TRUE(VectorNear(parent.TransformPoint({0.0f, 0.0f, 1.0f}), {3.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(VectorNear(parent.InverseTransformPoint({1.0f, 2.0f, 1.0f}), {1.0f, 0.0f, 0.0f}));

    child.SetPosition({5.0f, 2.0f, 3.0f}); // 4 ahead of the parent, which faces +x
    EXPECT_TRUE(VectorNear(child.localPosition(), {0.0f, 0.0f, 2.0f}));
    child.SetRotation(Quaternion::Identity);
    // The local rotation has to cancel the parent's 90 degree yaw, and -90 is the same turn as
    // 270.
    EXPECT_TRUE(SameRotation(child.localRotation(), Quaternion::Euler(0.0f, 270.0f, 0.0f)));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    // Both passes run in one engine, so the second adds another Parent and Object with the same
    // names. The test holds references and never looks them up by name.
    for (const bool worldStays : {true, false}) {
        SCOPED_TRACE(worldStays ? "world pose stays" : "local pose stays");
        Transform& parent = Make("Parent")->transform();
        parent.SetPosition({10.0f, 0.0f, 0.0f});
        parent.SetEulerAngles({0.0f, 180.0f, 0.0f});
        parent.SetLocalScale({2.0f, 2.0f, 2.0f});
        Transform& object = Make("Object")->transform();
        object.SetPosition({12.0f, 1.0f, 0.0f});
        object.SetEulerAngles({0.0f, 90.0f, 0.0f});

        object.SetParent(&parent, worldStays);
        if (worldStays) {
            EXPECT_TRUE(VectorNear(object.position(), {12.0f, 1.0f, 0.0f}));
            EXPECT_TRUE(SameRotation(object.rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)));
            // The local scale has to become 0.5 to cancel the parent's 2.
            EXPECT_TRUE(VectorNear(object.lossyScale(), Vector3::One));
            // The offset from the parent is (2, 1, 0). Undoing the half turn gives (-2, 1, 0), and
            // undoing the scale of 2 gives (-1, 0.5, 0).
            EXPECT_TRUE(VectorNear(object.localPosition(), {-1.0f, 0.5f, 0.0f}));
        } else {
            EXPECT_TRUE(VectorNear(object.localPosition(), {12.0f, 1.0f, 0.0f}));
            // The unchanged local position is now read in the parent's space: (12, 1, 0) doubles
            // to (24, 2, 0), turns to (-24, 2, 0) and moves by 10 along x. The yaws add up to 90 +
            // 180 = 270.
            EXPECT_TRUE(VectorNear(object.position(), {-14.0f, 2.0f, 0.0f}));
            EXPECT_TRUE(SameRotation(object.rotation(), Quaternion::Euler(0.0f, 270.0f, 0.0f)));
        }
        // Back to the root: either way the position is (12, 1, 0) again, kept as the world
        // position or as the local one.
        object.SetParent(nullptr, worldStays);
        EXPECT_EQ(object.parent(), nullptr);
        EXPECT_TRUE(VectorNear(object.position(), {12.0f, 1.0f, 0.0f}));
    }
}

// Systems that cache world poses rely on the count: a move anywhere above must reach the whole
// subtree, and a value that changes nothing must not.
TEST_F(TransformTest, ChangeCountGrowsForEveryMoveAtOrAboveAndOnlyThen) {
    Transform& root = Make("Root")->transform();
    Transform& middle = Make("Middle", &root)->transform();
    Transform& leaf = Make("Leaf", &middle)->transform();
    Transform& aside = Make("Aside")->transform();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool leafChanges;
    };
    // The cases share one hierarchy and run in this order. After the re-parenting, Middle and Leaf
    // hang under Aside, which is why moving Root no longer counts for Leaf; reordering the list
    // would change the expected values.
    const std::vector<Case> cases = {
        {"root moved",
         [&] {
             root.SetPosition({1, 0, 0});
         },
         true},
        {"middle turned",
         [&] {
             middle.SetLocalEulerAngles({0, 30, 0});
         },
         true},
        {"root scaled",
         [&] {
             root.SetLocalScale({2, 2, 2});
         },
         true},
        {"middle re-parented", [&] { middle.SetParent(&aside, false); }, true},
        {"new parent moved",
         [&] {
             aside.Translate({0, 1, 0});
         },
         true},
        {"leaf rotated in place",
         [&] {
             leaf.Rotate({0, 10, 0});
         },
         true},
        {"same position again", [&] { root.SetPosition(root.position()); }, false},
        {"same local pose again", [&] { middle.SetLocalPosition(middle.localPosition()); }, false},
        {"the old parent moved",
         [&] {
             root.SetPosition({5, 0, 0});
         },
         false},
        {"the leaf's order among siblings", [&] { leaf.SetAsFirstSibling(); }, false},
    };
    for (const Case& c : cases) {
        // The count is read afresh for each case and only tested for a difference, so a single
        // change may raise it by more than one.
        const std::uint64_t before = leaf.changeCount();
        c.change();
        EXPECT_EQ(leaf.changeCount() != before, c.leafChanges) << c.name;
    }
}

TEST_F(TransformTest, ReparentingIntoItsOwnSubtreeIsRefused) {
    Transform& a = Make("A")->transform();
    Transform& b = Make("B", &a)->transform();
    // B is already below A, so accepting this would close a loop in the hierarchy. The call must
    // log an error and leave both parent links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_TRUE(LoggedError("descendant"));
}

TEST_F(TransformTest, SiblingOrderCanBeReadAndChanged) {
    Transform& parent = Make("Parent")->transform();
    for (const char* name : {"A", "B", "C", "D"}) {
        Make(name, &parent);
    }
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"A", "B", "C", "D"}));
    Transform& c = *parent.Find("C");
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    c.SetAsFirstSibling();
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"C", "A", "B", "D"}));
    // The index is the place the child ends up in, counted with the child itself taken out: C
    // leaves A, B, D and goes in at 2, between B and D.
    c.SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"A", "B", "C", "D"}));
    // An index past the end is clamped and puts the child last.
    c.SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"A", "B", "D", "C"}));
    parent.Find("A")->SetAsLastSibling();
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"B", "D", "C", "A"}));
    EXPECT_EQ(parent.GetChild(1)->gameObject().name(), "D");
    EXPECT_EQ(parent.GetSiblingIndex(), 0) << "roots have a sibling order too";
}

TEST_F(TransformTest, GetChildOutOfRangeLogsAnErrorAndReturnsNull) {
    Transform& parent = Make("Parent")->transform();
    Make("A", &parent);
    Make("B", &parent);
    for (const int index : {-1, 2, 1000}) {
        // Emptied on each pass, so the error found below was logged for this index and not for the
        // one before.
        engine.log().Clear();
        EXPECT_EQ(parent.GetChild(index), nullptr) << index;
        EXPECT_TRUE(LoggedError("out of bounds")) << index;
    }
    EXPECT_NE(parent.GetChild(1), nullptr);
}

TEST_F(TransformTest, FindFollowsAPathOfNames) {
    Transform& root = Make("Root")->transform();
    Transform& first = Make("Panel", &root)->transform(); // same name, no Button below
    Make("Label", &first);
    Transform& second = Make("Panel", &root)->transform();
    Transform& button = Make("Button", &second)->transform();
    Transform& icon = Make("Icon", &button)->transform();
    second.gameObject().SetActive(false); // hidden ones are found too

    // Among siblings of the same name the first one wins.
    EXPECT_EQ(root.Find("Panel"), &first);
    // The first Panel has no Button, so the search must go on to the next Panel instead of giving
    // up at the first name that matches.
    EXPECT_EQ(root.Find("Panel/Button"), &button);
    EXPECT_EQ(root.Find("Panel/Button/Icon"), &icon);
    EXPECT_EQ(root.Find("Button"), nullptr) << "a plain name is a direct child";
    EXPECT_EQ(root.Find("Panel/Missing"), nullptr);
    // Unlike Find, which starts below the transform it is called on, this path includes the root's
    // own name.
    EXPECT_EQ(engine.FindByPath("Root/Panel/Button/Icon"), &icon.gameObject());
    EXPECT_EQ(engine.FindByPath("Root"), &root.gameObject());
    EXPECT_EQ(engine.FindByPath("Panel"), nullptr) << "a path starts at a root";
}

TEST_F(TransformTest, LookAtTurnsForwardTowardTheTarget) {
    Transform& eye = Make("Eye")->transform();
    eye.SetPosition({1.0f, 0.0f, 1.0f});
    // The target lies 3 units along +x at the same height, so a yaw of 90 degrees alone must do
    // it.
    eye.LookAt(Vector3{4.0f, 0.0f, 1.0f});
    EXPECT_TRUE(VectorNear(eye.forward(), Vector3::Right));
    EXPECT_TRUE(AnglesNear(eye.eulerAngles(), {0.0f, 90.0f, 0.0f}));

    Transform& target = Make("Target")->transform();
    target.SetPosition({1.0f, -5.0f, 1.0f});
    eye.LookAt(target);
    // Looking straight down leaves the heading open, so only the forward direction is compared.
    EXPECT_TRUE(VectorNear(eye.forward(), Vector3::Down));

    const Quaternion before = eye.rotation();
    eye.LookAt(eye.position()); // nowhere to look: unchanged
    // Compared exactly, because a zero direction must leave the rotation untouched and not merely
    // close to it.
    EXPECT_EQ(eye.rotation(), before);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    Transform& parent = Make("Parent")->transform();
    parent.SetEulerAngles({0.0f, 270.0f, 0.0f});
    Transform& child = Make("Child", &parent)->transform();
    child.SetLocalEulerAngles({-30.0f, 180.0f, -10.0f});

    const Vector3 local = child.localEulerAngles();
    const Vector3 world = child.eulerAngles();
    for (const Vector3& angles : {local, world}) {
        for (const float angle : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 360.0f);
        }
    }
    EXPECT_TRUE(AnglesNear(local, {330.0f, 180.0f, 350.0f}));
    // Each angle is compared as a plain number, so the value itself must lie in the range. The
    // parent's yaw adds only to the child's yaw: 270 + 180 = 450, which wraps to 90.
    EXPECT_NEAR(world.x, 330.0f, 1e-3f);
    EXPECT_NEAR(world.y, 90.0f, 1e-3f);
    EXPECT_NEAR(world.z, 350.0f, 1e-3f);
}

TEST_F(TransformTest, ReparentingUnderAHiddenParentHidesForTheEngine) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    GameObject* object = Make("Object");
    Add(object, "A");
    // Drops whatever adding the component wrote, so that the journal holds only what the two
    // SetParent calls cause.
    journal.clear();

    object->transform().SetParent(&hidden->transform());
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FALSE(object->activeInHierarchy());
    object->transform().SetParent(nullptr);
    EXPECT_TRUE(object->activeInHierarchy());
    // No frame runs in between, so both callbacks must come from within SetParent itself.
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(TransformTest, OwnFlagsKeepTheirValuesWhileAParentIsHidden) {
    GameObject* parent = Make("Parent");
    GameObject* shown = Make("Shown", &parent->transform());
    GameObject* off = Make("Off", &parent->transform());
    GameObject* grandchild = Make("Grandchild", &shown->transform());
    // Switched off by its own flag before the parent is hidden, so that showing the parent again
    // can be seen not to switch it on.
    off->SetActive(false);

    parent->SetActive(false);
    for (GameObject* object : {shown, off, grandchild}) {
        EXPECT_FALSE(object->activeInHierarchy()) << object->name();
    }
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    parent->SetActive(true);
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeInHierarchy());
    // Being active in the hierarchy takes the object's own flag as well as every parent's, and
    // this object's flag is still off.
    EXPECT_FALSE(off->activeInHierarchy());
    EXPECT_FALSE(off->activeSelf());
}

} // namespace
} // namespace engine
