/*
 * Checks that a level scene shows the one level named by "LevelID" and runs the components of that
 * level alone. The choice is made while the scene is being built, before components get their
 * creation step, so hidden levels do no work. A second step, in the first frame, hides the free
 * ride's target once at least one level has been passed. Numbers past the end give the last level;
 * a negative number or an empty list gives an error line.
 */
#include "game/lobby/LevelLoader.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/lobby/MarkerList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::test {
namespace {

/// Counts its creation steps: a level's components run only if the level is shown.
class LevelProbe final : public engine::Component {
public:
    // Raised when the object is really brought to life, so 0 means that the level was hidden
    // before its turn came.
    void Awake() override { ++awakes; }
    int awakes = 0;
};

/// A level scene with five levels, all shown as a scene is built, each with a probe, and the
/// free ride's "Target" inside level 0. Everything is built in one scope, the loader last, as a
/// scene builder would. Each case of a table gets a scene of its own.
struct LevelScene {
    LevelScene() : engine({.echoLog = false}) {}

    void Build(std::optional<std::int32_t> levelId, int levels = 5) {
        // The number must be stored before the scope below ends, because the loader reads it
        // during creation.
        if (levelId) {
            engine.prefs().SetInt("LevelID", *levelId);
        }
        // Creation steps wait until this scope closes at the end of the function. That lets the
        // loader, though added last and given its list after being added, hide levels before their
        // probes awake.
        engine::Engine::BuildScope scope(engine);
        for (int i = 0; i < levels; ++i) {
            engine::GameObject* level = engine.CreateObject("Level" + std::to_string(i));
            probes.push_back(level->AddComponent<LevelProbe>());
            list.emplace_back(level);
        }
        if (levels > 0) {
            target = engine.CreateObject("Target", &list[0]->transform());
            target->SetTag("Target");
        }
        loader = engine.CreateObject("Loader")->AddComponent<LevelLoader>();
        loader->Levels = list;
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const engine::Ref<engine::GameObject>& level : list) {
            // This reads the level's own flag, which does not depend on the state of a parent.
            shown.push_back(level->activeSelf());
        }
        return shown;
    }
    std::vector<int> Awakes() const {
        std::vector<int> result;
        for (const LevelProbe* probe : probes) {
            result.push_back(probe->awakes);
        }
        return result;
    }
    bool LoggedError(std::string_view fragment) {
        return engine.log().Contains(fragment, engine::LogLevel::Error);
    }

    engine::Engine engine;
    ObjectList list;
    std::vector<LevelProbe*> probes;
    engine::GameObject* target = nullptr;
    LevelLoader* loader = nullptr;
};

TEST(LevelLoaderTest, OnlyTheStoredLevelIsShownAndPastTheEndTheLastOne) {
    struct Case {
        std::optional<std::int32_t> levelId;
        int shown;
    };
    // Five levels have indexes 0 to 4, so 5 and the largest integer both end at 4. An absent
    // number counts as 0.
    for (const Case& c : {Case{std::nullopt, 0}, Case{2, 2}, Case{4, 4}, Case{5, 4},
                          Case{std::numeric_limits<std::int32_t>::max(), 4}}) {
        LevelScene fresh;
        fresh.Build(c.levelId);
        std::vector<bool> expected(5, false);
        expected[static_cast<std::size_t>(c.shown)] = true;
        EXPECT_EQ(fresh.Shown(), expected) << c.levelId.value_or(-100);
        std::vector<int> awakes(5, 0);
        awakes[static_cast<std::size_t>(c.shown)] = 1;
        EXPECT_EQ(fresh.Awakes(), awakes) << c.levelId.value_or(-100);
        EXPECT_FALSE(fresh.LoggedError("LevelLoader"));
    }
}

TEST(LevelLoaderTest, ANegativeLevelShowsNoneWithAnErrorLineAndTheSceneRuns) {
    LevelScene scene;
    scene.Build(-1);
    EXPECT_EQ(scene.Shown(), std::vector<bool>(5, false));
    EXPECT_TRUE(scene.LoggedError("LevelLoader: no level -1 (LevelID)"));
    // A frame is run as well, to show that the hidden levels do not awake later either.
    scene.engine.RunFrame();
    EXPECT_EQ(scene.Awakes(), std::vector<int>(5, 0));
}

TEST(LevelLoaderTest, AnEmptyLevelListWritesAnErrorLine) {
    LevelScene scene;
    scene.Build(0, 0);
    EXPECT_TRUE(scene.LoggedError("LevelLoader: the scene has no levels to show level 0"));
}

TEST(LevelLoaderTest, TheTargetGoesOnceALevelIsPassedInTheFreeRideOnly) {
    struct Case {
        std::optional<std::int32_t> passed;
        bool targetShown;
    };
    // Level 0 is the free ride. Its target goes from a count of 1 upward; an absent, zero or
    // negative count keeps it.
    for (const Case& c : {Case{std::nullopt, true}, Case{0, true}, Case{-2, true}, Case{1, false},
                          Case{3, false}}) {
        LevelScene fresh;
        if (c.passed) {
            fresh.engine.prefs().SetInt("SuccessLevels", *c.passed);
        }
        fresh.Build(0);
        fresh.engine.RunFrame();
        EXPECT_EQ(fresh.target->activeSelf(), c.targetShown) << c.passed.value_or(-100);
    }
}

TEST(LevelLoaderTest, AParkingLevelLeavesTheTargetAlone) {
    LevelScene scene;
    scene.engine.prefs().SetInt("SuccessLevels", 2);
    // Two levels are passed, which would hide the target in the free ride, but level 1 is chosen.
    // The target's own flag stays set although its parent, level 0, is hidden.
    scene.Build(1);
    scene.engine.RunFrame();
    EXPECT_TRUE(scene.target->activeSelf());
    EXPECT_FALSE(scene.LoggedError("Target"));
}

TEST(LevelLoaderTest, AFreeRideWithoutTargetWritesAnErrorLine) {
    LevelScene scene;
    scene.engine.prefs().SetInt("SuccessLevels", 1);
    scene.Build(0);
    // Removing the tag after the build still matters, because the target is looked up in the first
    // frame and not during creation.
    scene.target->SetTag("Untagged");
    scene.engine.RunFrame();
    EXPECT_TRUE(scene.LoggedError("LevelLoader: no object tagged \"Target\" to hide"));
}

} // namespace
} // namespace game::test
