/*
 * These tests check how a registered builder becomes a loaded template and how copies of it enter
 * the world. Load looks the path up, and Instantiate makes a live copy, optionally with a pose and
 * a parent. The probe in the template writes to the journal, so the tests can tell the silent
 * template from its live copies.
 */
#include "engine/runtime/Resources.h"

#include "engine/EngineFixture.h"
#include "engine/math/MathTestUtil.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::Journal;
using test::Probe;
using test::SameRotation;
using test::VectorNear;

class ResourcesTest : public test::EngineTest {
protected:
    ResourcesTest() {
        // A coin: a root with a probe and a child "Shine"; the builder sets a field after
        // adding the probe, and the probe's creation step reads it.
        engine.resources().Register("Prefabs/Coin", [this](Engine& e) {
            GameObject* coin = e.CreateObject("Coin");
            auto* probe = coin->AddComponent<Probe>();
            probe->journal = &journal;
            probe->label = "Coin";
            // Set after AddComponent and still in time, because Awake runs only on the copies. The
            // count of 1 shows that the child is already there when Awake runs.
            probe->onAwake = [](Probe& self) {
                self.Note("children " + std::to_string(self.transform().childCount()));
            };
            e.CreateObject("Shine", &coin->transform())
                ->transform()
                .SetLocalPosition({0.0f, 1.0f, 0.0f});
            coin->transform().SetPosition({100.0f, 0.0f, 0.0f}); // the template's own pose
            return coin;
        });
    }
};

TEST_F(ResourcesTest, InstantiateAtAPoseRunsCreationStepsBeforeReturning) {
    const Template* coin = engine.resources().Load("Prefabs/Coin");
    ASSERT_NE(coin, nullptr);
    Transform& parent = Make("Parent")->transform();
    parent.SetPosition({0.0f, 0.0f, 10.0f});
    parent.SetEulerAngles({0.0f, 90.0f, 0.0f});

    // The parent is moved and turned so that a pose wrongly taken as local would give a different
    // world position.
    const Quaternion turn = Quaternion::Euler(0.0f, 45.0f, 0.0f);
    GameObject* made = engine.resources().Instantiate(*coin, {1.0f, 2.0f, 3.0f}, turn, &parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(journal, (Journal{"Coin.Awake", "Coin.children 1", "Coin.OnEnable"}));
    EXPECT_EQ(made->transform().parent(), &parent);
    EXPECT_TRUE(VectorNear(made->transform().position(), {1.0f, 2.0f, 3.0f})) << "world pose";
    EXPECT_TRUE(SameRotation(made->transform().rotation(), turn));
    // Shine sits one unit up, and a turn about the vertical axis leaves that offset alone: (1, 2,
    // 3) becomes (1, 3, 3).
    EXPECT_TRUE(VectorNear(made->transform().Find("Shine")->position(), {1.0f, 3.0f, 3.0f}));

    RunFrames(1);
    // One line, not two: the template itself never starts.
    EXPECT_EQ(Lines("Coin.Start").size(), 1u);

    // Without a given pose the copy takes the template's own.
    GameObject* plain = engine.resources().Instantiate(*coin);
    EXPECT_TRUE(VectorNear(plain->transform().position(), {100.0f, 0.0f, 0.0f}));
    EXPECT_EQ(engine.resources().LoadedCount(), 1);
}

TEST_F(ResourcesTest, InstantiateUnderAHiddenParentWaitsToBeShown) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    GameObject* made =
        engine.resources().Instantiate(*engine.resources().Load("Prefabs/Coin"), Vector3::Zero,
                                       Quaternion::Identity, &hidden->transform());
    // Under an inactive parent not even Awake runs; it comes once, when the parent is shown.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(made->activeInHierarchy());
    hidden->SetActive(true);
    EXPECT_EQ(Lines("Coin.Awake").size(), 1u);
}

TEST_F(ResourcesTest, UnknownPathGivesNullAndAWarning) {
    EXPECT_EQ(engine.resources().Load("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(engine.log().Contains("Prefabs/Nothing", LogLevel::Warning));
    EXPECT_EQ(engine.resources().LoadedCount(), 0);

    // This second builder returns null, so the copy made below can only come from the first one.
    engine.resources().Register("Prefabs/Coin", [](Engine&) { return nullptr; });
    EXPECT_TRUE(LoggedError("Prefabs/Coin"));
    EXPECT_NE(engine.resources().Instantiate(*engine.resources().Load("Prefabs/Coin")), nullptr)
        << "the first registration stays";
}

} // namespace
} // namespace engine
