// Colliders follow whatever moves them, however far up the hierarchy the move happens, while
// the world only looks at the ones whose transforms changed.

#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::PhysicsTest;

// Under a root "Yard": "Holder" at z = 5 with a static 1 m box "Wall" at its origin, and a
// kinematic body "Cart" at z = 20 with an "Arm" child that holds the 1 m box "Bumper". Every
// change comes after the world has stepped a few times, so the colliders were built long before.
class SyncScene : public PhysicsTest {
public:
    using PhysicsTest::Frames;
    using PhysicsTest::Make;

    // Positions passed to Make and Box are in world space, so Wall has a local position of zero
    // under Holder, as Bumper has under Arm and Arm under Cart. The expected centres of the moves
    // below rely on that.
    SyncScene() {
        yard = Make("Yard", Vector3::Zero);
        holder = Make("Holder", {0.0f, 0.0f, 5.0f}, &yard->transform());
        wall = Box("Wall", {0.0f, 0.0f, 5.0f}, Vector3::One, &holder->transform());
        cart = Make("Cart", {0.0f, 0.0f, 20.0f}, &yard->transform());
        cartBody = Body(cart);
        cartBody->SetIsKinematic(true);
        arm = Make("Arm", {0.0f, 0.0f, 20.0f}, &cart->transform());
        bumper = Box("Bumper", {0.0f, 0.0f, 20.0f}, Vector3::One, &arm->transform());
        Frames(5);
    }

    // The object must have a Collider, since the result of the lookup is used unchecked.
    static Bounds BoundsOf(GameObject* object) {
        return object->GetComponent<Collider>()->bounds();
    }
    // The midpoint of the world bounds. It stays at the box's centre when the box is turned, even
    // though the bounds themselves may grow.
    static Vector3 Centre(GameObject* object) {
        const Bounds box = BoundsOf(object);
        return (box.min + box.max) * 0.5f;
    }

    // Public, like Frames and Make above, because the change functions of the Move cases work on
    // the scene from outside the class.
    GameObject* yard = nullptr;
    GameObject* holder = nullptr;
    GameObject* wall = nullptr;
    GameObject* cart = nullptr;
    Rigidbody* cartBody = nullptr;
    GameObject* arm = nullptr;
    GameObject* bumper = nullptr;
};

struct Move {
    const char* name;
    // Called after the constructor's frames. It may run more frames itself, as the cases that hide
    // or disable something do.
    std::function<void(SyncScene&)> change;
    bool onTheCart; // the bumper, else the wall
    // Expected world centre of the collider chosen by onTheCart.
    Vector3 centre;
};

class SyncTest : public SyncScene, public ::testing::WithParamInterface<Move> {};

TEST_P(SyncTest, TheColliderEndsWhereTheChangePutIt) {
    const Move& move = GetParam();
    move.change(*this);
    // Three frames are 0.05 s, enough for at least one 0.02 s physics step to pick up the change.
    Frames(3);
    const Vector3 at = Centre(move.onTheCart ? bumper : wall);
    EXPECT_TRUE(Vector3::ApproxEqual(at, move.centre, 1e-3f))
        << "at " << at.x << ", " << at.y << ", " << at.z;
    // Queries see it there too.
    RaycastHit hit;
    // The ray starts 10 above the expected centre and may travel 20, so it passes right through
    // the place and ends 10 below it. A collider left at its old position would be missed.
    const Vector3 above = move.centre + Vector3::Up * 10.0f;
    ASSERT_TRUE(physics().Raycast(above, Vector3::Down, hit, 20.0f));
    EXPECT_EQ(&hit.collider->gameObject(), move.onTheCart ? bumper : wall);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SyncTest,
    ::testing::Values(Move{"WallMovedByScript",
                           [](SyncScene& s) {
                               s.wall->transform().SetPosition({0, 0, 9});
                           },
                           false,
                           {0, 0, 9}},
                      Move{"ParentMoved",
                           [](SyncScene& s) {
                               // Only the parent's transform is written; the wall has to follow
                               // through the hierarchy, from z = 5 to 8.
                               s.holder->transform().SetPosition({0, 0, 8});
                           },
                           false,
                           {0, 0, 8}},
                      Move{"RootAboveTheParentTurned",
                           [](SyncScene& s) {
                               // Two levels above the collider: a quarter turn about y swings
                               // Holder, and the wall with it, from (0, 0, 5) to (5, 0, 0).
                               s.yard->transform().SetEulerAngles({0, 90, 0});
                           },
                           false,
                           {5, 0, 0}},
                      Move{"ReparentedKeepingItsLocalPose",
                           [](SyncScene& s) {
                               GameObject* post = s.Make("Post", {0, 0, -6});
                               // With false the local position of zero is kept, so the wall jumps
                               // to Post's own position at z = -6.
                               s.wall->transform().SetParent(&post->transform(), false);
                           },
                           false,
                           {0, 0, -6}},
                      Move{"MovedWhileDisabledThenEnabled",
                           [](SyncScene& s) {
                               Collider* collider = s.wall->GetComponent<Collider>();
                               // The parent moves while the collider is off and frames pass in
                               // between, so the change must still be applied on enabling, long
                               // after it was made.
                               collider->SetEnabled(false);
                               s.Frames(3);
                               s.holder->transform().SetPosition({0, 0, 12});
                               s.Frames(3);
                               collider->SetEnabled(true);
                           },
                           false,
                           {0, 0, 12}},
                      Move{"MovedWhileItsParentWasHiddenThenShown",
                           [](SyncScene& s) {
                               // The same delay, but caused by an inactive parent: the wall's own
                               // collider is never switched off.
                               s.holder->SetActive(false);
                               s.Frames(3);
                               s.holder->transform().SetPosition({0, 0, -3});
                               s.Frames(3);
                               s.holder->SetActive(true);
                           },
                           false,
                           {0, 0, -3}},
                      Move{"ArmBetweenTheBodyAndItsColliderMoved",
                           [](SyncScene& s) {
                               // The body does not move here; the collider's offset within it
                               // does. Arm goes 2 along x in Cart's space, which puts the bumper
                               // at (2, 0, 20).
                               s.arm->transform().SetLocalPosition({2, 0, 0});
                           },
                           true,
                           {2, 0, 20}},
                      Move{"BodyMovedByScript",
                           [](SyncScene& s) {
                               // Writing the transform of a kinematic body must carry the collider
                               // two levels below it along.
                               s.cart->transform().SetPosition({0, 3, 20});
                           },
                           true,
                           {0, 3, 20}}),
    [](const ::testing::TestParamInfo<Move>& param) { return std::string(param.param.name); });

TEST_F(SyncScene, AColliderReparentedUnderABodyRidesItAndStaticAgainWhenTakenOut) {
    // With true the world pose is kept, so the wall stays at z = 5 and gets an offset of 5 - 20 =
    // -15 from the cart. With the cart at 30 it is therefore at 15.
    wall->transform().SetParent(&cart->transform(), true);
    Frames(2);
    EXPECT_EQ(wall->GetComponent<Collider>()->attachedRigidbody(), cartBody);
    cart->transform().SetPosition({0, 0, 30});
    Frames(2);
    EXPECT_TRUE(Vector3::ApproxEqual(Centre(wall), {0, 0, 15}, 1e-3f));

    // Taken out at z = 15, it must stay there. Were it still attached, moving the cart to 40 would
    // bring it to 25.
    wall->transform().SetParent(nullptr, true);
    Frames(2);
    EXPECT_EQ(wall->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    cart->transform().SetPosition({0, 0, 40});
    Frames(2);
    EXPECT_TRUE(Vector3::ApproxEqual(Centre(wall), {0, 0, 15}, 1e-3f));
}

TEST_F(SyncScene, AScaledParentRebuildsTheShapesBelowIt) {
    // The scales are set on parents, not on the objects that hold the colliders. The unit boxes
    // must come out 2 and 3 wide, which moving the existing shapes alone would not achieve.
    holder->transform().SetLocalScale({2, 2, 2});
    arm->transform().SetLocalScale({3, 3, 3});
    Frames(2);
    const Bounds wallBox = BoundsOf(wall);
    const Bounds bumperBox = BoundsOf(bumper);
    EXPECT_NEAR(wallBox.max.x - wallBox.min.x, 2.0f, 0.1f);
    EXPECT_NEAR(bumperBox.max.x - bumperBox.min.x, 3.0f, 0.1f);
}

} // namespace
} // namespace engine
