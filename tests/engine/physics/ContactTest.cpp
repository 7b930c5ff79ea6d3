/*
 * Drops and moves bodies in a small physics world and checks which contact and trigger callbacks
 * each object hears, in what order and with what data. A probe on an object writes a line such as
 * "Box.CollisionEnter(Ground)" to the shared journal and keeps the collisions it was given, so
 * objects without a probe leave no lines of their own. Tests set up the objects, run frames, then
 * read the journal, usually without the repeated stay lines. Creation order matters, since it
 * decides which side of a pair is told first. Clearing the journal between steps limits each check
 * to what the latest step caused.
 */
#include "engine/log/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::ContactProbe;
using test::PhysicsTest;
using Journal = std::vector<std::string>;

TEST_F(PhysicsTest, ContactEntersStaysAndExitsOnBothObjects) {
    GameObject* ground = Ground();
    GameObject* box = Box("Box", {0.0f, 2.0f, 0.0f});
    Rigidbody* body = Body(box);
    ContactProbe* boxProbe = Probe(box);
    ContactProbe* groundProbe = Probe(ground);
    Frames(90);
    // Pairs are told in the order their colliders were created, so the ground comes first.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "Ground.CollisionEnter(Box)");
    EXPECT_EQ(journal[1], "Box.CollisionEnter(Ground)");
    EXPECT_EQ(journal[2], "Ground.CollisionStay(Box)");
    EXPECT_EQ(journal[3], "Box.CollisionStay(Ground)");

    // What each side learns about the other at the first contact.
    const Collision& boxSees = boxProbe->collisions.front();
    EXPECT_EQ(boxSees.gameObject, ground);
    // The ground has a collider but no rigidbody, so the box sees null here while the ground sees
    // the box's body.
    EXPECT_EQ(boxSees.rigidbody, nullptr);
    EXPECT_EQ(boxSees.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(boxSees.transform, &ground->transform());
    ASSERT_GE(boxSees.contactCount(), 1);
    EXPECT_GT(boxSees.contacts[0].normal.y, 0.99f); // from the ground up toward the box
    EXPECT_NEAR(boxSees.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_EQ(boxSees.contacts[0].thisCollider, box->GetComponent<Collider>());
    // Relative velocity is the other side's minus one's own. The ground stands still and the box
    // moves down, so the box reads a positive y and the ground the same speed with a negative
    // sign.
    EXPECT_GT(boxSees.relativeVelocity.y, 4.0f); // the ground "rises" toward the falling box
    const Collision& groundSees = groundProbe->collisions.front();
    EXPECT_EQ(groundSees.gameObject, box);
    EXPECT_EQ(groundSees.rigidbody, body);
    // Each side gets the normal pointing from the other toward itself, so the two views are
    // opposite.
    EXPECT_LT(groundSees.contacts[0].normal.y, -0.99f);
    EXPECT_LT(groundSees.relativeVelocity.y, -4.0f);

    journal.clear();
    // Lifted well clear of the ground, the box must lose its contact in the next frames.
    body->SetPosition({0.0f, 10.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(WithoutStays(), (Journal{"Ground.CollisionExit(Box)", "Box.CollisionExit(Ground)"}));
    // The exit is recorded as a collision too, but without contact points, so code handling an
    // exit must not read contacts[0].
    EXPECT_TRUE(boxProbe->collisions.back().contacts.empty());
}

TEST_F(PhysicsTest, TriggerReportsABodyPassingThroughWithoutStoppingIt) {
    GameObject* gate = Box("Gate", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
    gate->GetComponent<Collider>()->SetIsTrigger(true);
    Probe(gate);
    GameObject* ball = Make("Ball", {0.0f, 3.0f, 0.0f});
    ball->AddComponent<SphereCollider>();
    Body(ball);
    Probe(ball);
    // Nothing lies under the gate, so the ball has time to enter it, leave it and fall on below
    // -5.
    Frames(120);
    EXPECT_EQ(WithoutStays(), (Journal{"Gate.TriggerEnter(Ball)", "Ball.TriggerEnter(Gate)",
                                       "Gate.TriggerExit(Ball)", "Ball.TriggerExit(Gate)"}));
    EXPECT_FALSE(Lines("Gate.TriggerStay(Ball)").empty());
    // Overlapping a trigger must never be told as a collision as well.
    EXPECT_TRUE(Lines("Collision").empty());
    EXPECT_LT(ball->transform().position().y, -5.0f);
}

TEST_F(PhysicsTest, KinematicBodyMovedThroughATriggerIsReported) {
    GameObject* sensor = Box("Sensor", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    Probe(sensor);
    GameObject* car = Box("Car", Vector3::Zero);
    Body(car)->SetIsKinematic(true);
    // The sensor covers z from 4 to 6 and the car moves 0.1 a frame from 0 to 10, so it goes in
    // one side and out of the other. Only the sensor has a probe, hence one enter and one exit
    // line.
    for (int i = 1; i <= 100; ++i) {
        car->GetComponent<Rigidbody>()->MovePosition({0.0f, 0.0f, 0.1f * static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_EQ(WithoutStays(), (Journal{"Sensor.TriggerEnter(Car)", "Sensor.TriggerExit(Car)"}));
}

TEST_F(PhysicsTest, DisabledComponentsHearContactsAndHiddenObjectsDoNot) {
    GameObject* ground = Ground();
    Probe(ground);
    GameObject* box = Box("Box", {0.0f, 1.0f, 0.0f});
    Body(box);
    // Disabling the component must not stop its contact callbacks; only hiding the whole object
    // does.
    Probe(box)->SetEnabled(false);
    GameObject* shelf = Box("Shelf", {5.0f, 0.5f, 0.0f});
    Probe(shelf);
    shelf->SetActive(false); // out of the world: what falls on it passes through
    GameObject* crate = Box("Crate", {5.0f, 3.0f, 0.0f});
    Body(crate);
    Frames(60);
    EXPECT_FALSE(Lines("Box.CollisionEnter(Ground)").empty());
    EXPECT_TRUE(Lines("Shelf.").empty());
    // The shelf's top would be at y = 1, so a crate caught by it would rest at 1.5. A height of
    // 0.5 means it fell through to the ground.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f); // landed on the ground

    // Hiding a touching object ends its contacts at once, told to the side still shown.
    journal.clear();
    box->SetActive(false);
    // Checked before another frame runs, so the exit comes from SetActive itself. The hidden box
    // has a probe too, but hears nothing.
    EXPECT_EQ(journal, (Journal{"Ground.CollisionExit(Box)"}));
    journal.clear();
    Frames(5);
    // Filtered by name, because the crate still rests on the ground and keeps adding stay lines.
    EXPECT_TRUE(Lines("(Box)").empty());
}

TEST_F(PhysicsTest, ChildColliderReportsToItsOwnObjectAndToTheBodysObject) {
    GameObject* ground = Ground();
    ContactProbe* groundProbe = Probe(ground);
    // The body's object has no collider of its own; its shape is made up of the two children added
    // below.
    GameObject* car = Make("Car", {0.0f, 2.0f, 0.0f});
    Rigidbody* body = Body(car);
    Probe(car);
    // The roof comes first in the body's shape and never touches: the report must name the
    // child that does.
    Probe(Box("Roof", {0.0f, 3.0f, 0.0f}, {2.0f, 0.5f, 1.0f}, &car->transform()));
    GameObject* bumper = Box("Bumper", {0.0f, 1.5f, 0.0f}, {2.0f, 0.5f, 1.0f}, &car->transform());
    Probe(bumper);
    Frames(60);
    // The touching child hears the contact first, then the object with the body. The ground gets
    // one report, not one for each, and the roof's probe stays silent.
    EXPECT_EQ(WithoutStays(),
              (Journal{"Ground.CollisionEnter(Car)", "Bumper.CollisionEnter(Ground)",
                       "Car.CollisionEnter(Ground)"}));
    const Collision& seen = groundProbe->collisions.front();
    EXPECT_EQ(seen.gameObject, car); // the body's object, not the child's
    EXPECT_EQ(seen.collider, bumper->GetComponent<Collider>());
    EXPECT_EQ(seen.rigidbody, body);
    EXPECT_EQ(bumper->GetComponent<Collider>()->attachedRigidbody(), body);
}

TEST_F(PhysicsTest, TriggerOnABodysChildMovesWithTheBodyAndIgnoresItsOwnBody) {
    Ground();
    GameObject* car = Box("Car", {0.0f, 3.0f, 0.0f});
    Body(car);
    GameObject* sensor = Box("Sensor", {0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, &car->transform());
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    Probe(sensor);
    // Only the sensor has a probe, so a report about its own car would show up here as a second
    // line.
    Frames(60);
    // The sensor hangs below the car and reaches the ground first; the car never meets it.
    EXPECT_EQ(WithoutStays(), (Journal{"Sensor.TriggerEnter(Ground)"}));
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f); // the trigger holds nothing up
}

// One way of filtering a falling box against the ground, and whether the box should still land on
// it.
struct FilterCase {
    std::string name;
    bool ignoreLayers;
    bool ignorePair;
    std::uint32_t bodyExcludes; // the falling body's own excluded layers
    bool lands;
};

// Adds the filter cases to the ordinary physics fixture, so its helpers stay available to the
// parameterized test.
class CollisionFilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CollisionFilterTest, LayerMatrixAndIgnoredPairsLetABodyFallThrough) {
    GameObject* ground = Ground();
    ground->SetLayer(9);
    GameObject* box = Box("Box", {0.0f, 2.0f, 0.0f});
    box->SetLayer(8);
    // The mask has one bit per layer: 1u << 9 excludes the ground's layer, while 1u << 10 excludes
    // a layer that nothing here is on and must change nothing.
    Body(box)->SetExcludeLayers(GetParam().bodyExcludes);
    Probe(box);
    physics().IgnoreLayerCollision(8, 9, GetParam().ignoreLayers);
    physics().IgnoreCollision(*box->GetComponent<Collider>(), *ground->GetComponent<Collider>(),
                              GetParam().ignorePair);
    // Asked with the layers swapped, since ignoring 8 against 9 must hold for 9 against 8 as well.
    EXPECT_EQ(physics().GetIgnoreLayerCollision(9, 8), GetParam().ignoreLayers);
    Frames(90);
    // A box that lands rests at y = 0.5 and one that falls through is below 0 by now, so the sign
    // of the height tells them apart.
    EXPECT_EQ(box->transform().position().y > 0.0f, GetParam().lands);
    // A filtered pair must not be reported either, so an enter line appears exactly when the box
    // lands.
    EXPECT_EQ(Lines("CollisionEnter").empty(), !GetParam().lands);
}

// The case name becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Filters, CollisionFilterTest,
                         ::testing::Values(FilterCase{"None", false, false, 0u, true},
                                           FilterCase{"Layers", true, false, 0u, false},
                                           FilterCase{"Pair", false, true, 0u, false},
                                           FilterCase{"BodyExcludes", false, false, 1u << 9, false},
                                           FilterCase{"BodyExcludesAnother", false, false, 1u << 10,
                                                      true}),
                         [](const auto& test) { return test.param.name; });

TEST_F(PhysicsTest, ChangingLayersLaterTakesEffectAtTheNextStep) {
    GameObject* ground = Ground();
    GameObject* box = Box("Box", {0.0f, 0.5f, 0.0f});
    Body(box);
    // Lets the contact settle first, so the change below has to undo a contact that already
    // exists.
    Frames(10);
    // The box was given no layer and is on layer 0. The rule affects no pair until the ground
    // moves to layer 8 on the next line.
    physics().IgnoreLayerCollision(0, 8);
    ground->SetLayer(8);
    Frames(30);
    EXPECT_LT(box->transform().position().y, 0.0f);
}

// A body resting on a floor of layer 9 that it comes to exclude drops through it (at the next
// step, though it rested there) onto the ground of another layer below; rays still see the
// floor. Excluding nothing again, it lands on the floor as before.
TEST_F(PhysicsTest, ABodysExcludedLayersTakeEffectAtTheNextStepBothWays) {
    // Puts this ground's top at y = -5, so a box lying on it is centred at -4.5.
    Ground()->transform().SetPosition({0.0f, -5.5f, 0.0f});
    GameObject* floor = Ground();
    floor->SetLayer(9);
    GameObject* box = Box("Box", {0.0f, 0.5f, 0.0f});
    Rigidbody* body = Body(box);
    Frames(30);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    body->SetExcludeLayers(1u << 9);
    Frames(90);
    EXPECT_NEAR(box->transform().position().y, -4.5f, 0.05f);
    // The mask lets the ray hit only layer 9, so a hit proves that the floor is still there for
    // everything but the body that excludes it.
    EXPECT_TRUE(physics().Raycast({0.0f, 3.0f, 0.0f}, Vector3::Down, 10.0f, 1u << 9));
    body->SetExcludeLayers(0u);
    // Lifting the exclusion does not bring the box back up, so it is placed above the floor to
    // land again.
    body->SetPosition({0.0f, 2.0f, 0.0f});
    Frames(90);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, FailingCallbackIsLoggedAndTheOtherSideStillHearsIt) {
    GameObject* ground = Ground();
    Probe(ground);
    GameObject* box = Box("Box", {0.0f, 1.0f, 0.0f});
    Body(box);
    // The exception must not escape from the frame. Its text ends up in the log after the names of
    // the object and the callback.
    Probe(box)->onCollisionEnter = [](ContactProbe&, const Collision&) {
        throw std::out_of_range("index 7");
    };
    Frames(30);
    EXPECT_TRUE(engine.log().Contains("Box.OnCollisionEnter: index 7", LogLevel::Error));
    EXPECT_FALSE(Lines("Ground.CollisionEnter(Box)").empty());
}

TEST_F(PhysicsTest, DestroyingObjectsMidContactEndsTheirContacts) {
    GameObject* ground = Ground();
    Probe(ground);
    // One box destroys itself from its own contact callback; the other is destroyed from
    // outside; the third loses the ground under it.
    GameObject* self = Box("Self", {-3.0f, 1.0f, 0.0f});
    // The raw pointer dangles once the box has destroyed itself, so the test asks this reference,
    // which turns false when the object is gone.
    const Ref<GameObject> selfRef(self);
    Body(self);
    Probe(self)->onCollisionStay = [](ContactProbe& probe, const Collision&) {
        probe.Destroy(&probe.gameObject());
    };
    GameObject* other = Box("Other", {3.0f, 1.0f, 0.0f});
    Body(other);
    Frames(40);
    EXPECT_FALSE(Lines("Ground.CollisionExit(Self)").empty());
    EXPECT_FALSE(selfRef);

    journal.clear();
    engine.Destroy(other);
    // The ground's exit line must still carry the name of the object that was destroyed.
    Frames(1);
    EXPECT_EQ(WithoutStays(), (Journal{"Ground.CollisionExit(Other)"}));

    GameObject* last = Box("Last", {0.0f, 1.0f, 0.0f});
    Body(last);
    Probe(last);
    Frames(40);
    journal.clear();
    // The ground's probe goes with it, so only the box on top is left to hear the exit, and it
    // then falls.
    engine.Destroy(ground);
    Frames(20);
    EXPECT_EQ(WithoutStays(), (Journal{"Last.CollisionExit(Ground)"}));
    EXPECT_LT(last->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, HidingTheOtherSideInsideACallbackIsSafe) {
    GameObject* box = Box("Box", {0.0f, 1.0f, 0.0f}); // first, so that it hears first
    GameObject* ground = Ground();
    Probe(ground);
    Body(box);
    // Runs while the contact is still being told, so the ground is hidden before its own turn
    // comes.
    Probe(box)->onCollisionEnter = [ground](ContactProbe&, const Collision&) {
        ground->SetActive(false);
    };
    Frames(60);
    // The ground hid before it heard the contact; the box heard the exit at once.
    EXPECT_EQ(WithoutStays(), (Journal{"Box.CollisionEnter(Ground)", "Box.CollisionExit(Ground)"}));
    EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, InjectedContactAndTriggerReachBothSides) {
    GameObject* car = Box("Car", {0.0f, 0.0f, 0.0f});
    Rigidbody* body = Body(car);
    // With no gravity and no frames run, the velocity stays exactly what is set here, so the
    // relative velocity can be compared with a fixed value.
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 3.0f});
    ContactProbe* carProbe = Probe(car);
    GameObject* wall = Box("Wall", {0.0f, 0.0f, 4.0f});
    ContactProbe* wallProbe = Probe(wall);

    // Injected contacts are delivered during the call, first argument first, without a physics
    // step and though the two boxes do not touch.
    physics().InjectContact(*car, *wall, ContactPhase::Enter);
    EXPECT_EQ(journal, (Journal{"Car.CollisionEnter(Wall)", "Wall.CollisionEnter(Car)"}));
    const Collision& carSees = carProbe->collisions.back();
    EXPECT_EQ(carSees.gameObject, wall);
    EXPECT_EQ(carSees.rigidbody, nullptr);
    ASSERT_EQ(carSees.contactCount(), 1);
    // With the car at z = 0 and the wall at z = 4, the made-up contact point lies halfway, at z =
    // 2.
    EXPECT_TRUE(Vector3::ApproxEqual(carSees.contacts[0].point, {0.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(Vector3::ApproxEqual(carSees.contacts[0].normal, Vector3::Back));
    // The wall stands still and the car moves at 3, so the car sees 0 - 3 = -3 along z.
    EXPECT_TRUE(Vector3::ApproxEqual(carSees.relativeVelocity, {0.0f, 0.0f, -3.0f}));
    const Collision& wallSees = wallProbe->collisions.back();
    EXPECT_EQ(wallSees.rigidbody, body);
    EXPECT_TRUE(Vector3::ApproxEqual(wallSees.contacts[0].normal, Vector3::Forward));

    journal.clear();
    physics().InjectContact(*car, *wall, ContactPhase::Exit);
    EXPECT_EQ(journal, (Journal{"Car.CollisionExit(Wall)", "Wall.CollisionExit(Car)"}));

    journal.clear();
    // Works although neither collider is a trigger and no enter came before it.
    EXPECT_TRUE(physics().InjectTrigger(*wall, *car, TriggerPhase::Stay));
    EXPECT_EQ(journal, (Journal{"Wall.TriggerStay(Car)", "Car.TriggerStay(Wall)"}));

    GameObject* bare = Make("Bare", Vector3::Zero);
    // An object without a collider cannot take part: the call returns false and the logged error
    // names the object.
    EXPECT_FALSE(physics().InjectTrigger(*bare, *car, TriggerPhase::Enter));
    EXPECT_TRUE(engine.log().Contains("'Bare'", LogLevel::Error));
}

} // namespace
} // namespace engine
