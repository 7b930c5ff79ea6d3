/*
 * These tests check when a scene change happens and what it does to objects, routines and stored
 * preferences. A load is only a request: the next frame destroys the old scene, runs the new
 * scene's builder and then goes on with its normal steps, while a background load takes longer.
 * The fixture registers two small scenes whose probes note the active scene, so the journal shows
 * both the order of the steps and which scene was current. Persistent objects and refused requests
 * are covered as well.
 */
#include "engine/runtime/SceneManager.h"

#include "engine/EngineFixture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

using test::Journal;
using test::Probe;

namespace fs = std::filesystem;

class SceneManagerTest : public test::EngineTest {
protected:
    SceneManagerTest() {
        // Each scene makes two objects, "<scene>.A" and "<scene>.B"; every probe notes the active
        // scene in its creation and destroy steps.
        for (const auto& [index, name] : {std::pair{0, "Garage"}, std::pair{1, "Shop"}}) {
            engine.scenes().Register(index, name, [this, scene = std::string(name)](Engine&) {
                for (const char* part : {".A", ".B"}) {
                    // The hooks are set in the callback given to Add, in time for Awake, which
                    // already notes the active scene.
                    Add(Make(scene + part), scene + part, [this](Probe& p) {
                        p.onAwake = [this](Probe& self) { self.Note(Active()); };
                        p.onDestroy = [this](Probe& self) { self.Note(Active()); };
                    });
                }
            });
        }
    }

    // Gives text such as "in 0 Garage"; the probe's Note puts its label in front, as in
    // "Garage.A.in 0 Garage".
    std::string Active() {
        return "in " + std::to_string(engine.scenes().activeSceneIndex()) + " " +
               engine.scenes().activeSceneName();
    }

    // Requests the scene and runs the one frame that carries out the change, so each call also
    // moves objects and routines on by a frame.
    void Load(int index) {
        engine.scenes().LoadScene(index);
        RunFrames(1);
    }
};

TEST_F(SceneManagerTest, LoadTakesEffectAtTheStartOfTheNextFrame) {
    engine.scenes().LoadScene(0);
    EXPECT_TRUE(engine.scenes().LoadPending());
    // The index is -1 until a first scene has been loaded.
    EXPECT_EQ(engine.scenes().activeSceneIndex(), -1);
    EXPECT_TRUE(journal.empty());
    RunFrames(1);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Garage");
    // Every creation step of the scene before any of its start steps.
    EXPECT_EQ(Lines("Garage."),
              (Journal{"Garage.A.Awake", "Garage.A.in 0 Garage", "Garage.A.OnEnable",
                       "Garage.B.Awake", "Garage.B.in 0 Garage", "Garage.B.OnEnable",
                       "Garage.A.Start", "Garage.B.Start", "Garage.A.Update", "Garage.B.Update",
                       "Garage.A.LateUpdate", "Garage.B.LateUpdate"}));
}

TEST_F(SceneManagerTest, LoadByNameReplacesTheOldScene) {
    Load(0);
    const Ref<GameObject> old(engine.FindByPath("Garage.A"));
    engine.scenes().LoadScene("Shop");
    EXPECT_TRUE(old) << "the old scene stays until the next frame";
    // Leaves only the frame of the change to compare. In it both old objects are disabled before
    // either is destroyed, and the new scene starts and runs its steps in the same frame.
    journal.clear();
    RunFrames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Shop");
    // The old scene goes first, while it is still the active one; then the new one comes.
    EXPECT_EQ(Only("."), (Journal{"frame 2",
                                  "Garage.A.OnDisable",
                                  "Garage.B.OnDisable",
                                  "Garage.A.OnDestroy",
                                  "Garage.A.in 0 Garage",
                                  "Garage.B.OnDestroy",
                                  "Garage.B.in 0 Garage",
                                  "Shop.A.Awake",
                                  "Shop.A.in 1 Shop",
                                  "Shop.A.OnEnable",
                                  "Shop.B.Awake",
                                  "Shop.B.in 1 Shop",
                                  "Shop.B.OnEnable",
                                  "Shop.A.Start",
                                  "Shop.B.Start",
                                  "Shop.A.FixedUpdate",
                                  "Shop.B.FixedUpdate",
                                  "Shop.A.Update",
                                  "Shop.B.Update",
                                  "Shop.A.LateUpdate",
                                  "Shop.B.LateUpdate"}));
    // Two objects, not four: the old scene is wholly gone by the end of the frame.
    EXPECT_EQ(engine.AllObjects().size(), 2u);
}

Routine Tick(Journal& journal) {
    for (;;) {
        co_await NextFrame();
        journal.push_back("routine.tick");
    }
}

TEST_F(SceneManagerTest, PersistentObjectsStayAndKeepWorking) {
    Load(0);
    GameObject* holder = engine.FindByPath("Garage.A");
    // Made a child of a scene object on purpose: it would be destroyed along with its parent if it
    // were not moved to the root.
    GameObject* keeper = Make("Keeper", &holder->transform());
    Probe* probe = Add(keeper, "Keeper");
    probe->StartCoroutine(Tick(journal));
    engine.DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->transform().parent(), nullptr) << "moved to the root to survive";
    EXPECT_TRUE(keeper->persistent());

    Load(1);
    Load(0);
    ASSERT_TRUE(Ref<GameObject>(keeper));
    EXPECT_EQ(engine.FindByPath("Keeper"), keeper);
    // The prefix covers both OnDisable and OnDestroy, so the keeper was not even switched off on
    // the way.
    EXPECT_TRUE(Lines("Keeper.OnD").empty());
    // Two loads are two frames, so one tick and one Update in each shows that neither change cost
    // the keeper a step.
    EXPECT_EQ(Lines("routine.tick").size(), 2u);
    EXPECT_EQ(probe->updates, 2);
}

TEST_F(SceneManagerTest, StoreFlushesAtTheLoad) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    // Clearing it first removes what an earlier process with the same id may have left.
    const fs::path dir =
        fs::temp_directory_path() / ("serpentine-scene-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine.prefs().Open(dir / "prefs.db");
    engine.prefs().SetInt("coins", 5);
    engine.scenes().LoadScene(0);
    // The request alone writes nothing; the flush belongs to the frame that carries out the load.
    EXPECT_TRUE(engine.prefs().HasPendingChanges());
    RunFrames(1);
    EXPECT_FALSE(engine.prefs().HasPendingChanges());

    // A second store reads the file itself, so the value must have reached the disk and not just
    // the first store's memory.
    PrefStore reread(engine.log());
    reread.Open(dir / "prefs.db");
    EXPECT_EQ(reread.GetInt("coins"), 5);
    fs::remove_all(dir);
}

TEST_F(SceneManagerTest, BackgroundLoadCompletesOnALaterFrame) {
    Load(0);
    const std::shared_ptr<AsyncOperation> operation = engine.scenes().LoadSceneAsync("Shop");
    ASSERT_NE(operation, nullptr);
    int frames = 0;
    // The limit of ten frames makes a load that never completes fail the test instead of hanging
    // it. Until it is done, the old scene must stay active and whole.
    while (!operation->isDone && frames < 10) {
        EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);
        EXPECT_NE(engine.FindByPath("Garage.A"), nullptr);
        RunFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 2) << "not in the very next frame";
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(operation->progress, 1.0f);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
    EXPECT_EQ(engine.FindByPath("Garage.A"), nullptr);
    EXPECT_NE(engine.FindByPath("Shop.A"), nullptr);
    // The new scene has also started by the time the operation reports that it is done.
    EXPECT_EQ(Lines("Shop.A.Start").size(), 1u);
}

TEST_F(SceneManagerTest, UnknownSceneLogsAnErrorAndChangesNothing) {
    Load(0);
    // An unknown index and an unknown name, each through the direct and the background call. The
    // background calls still return an operation, but one that is not done.
    const std::function<void(SceneManager&)> requests[] = {
        [](SceneManager& s) { s.LoadScene(7); },
        [](SceneManager& s) { s.LoadScene("Nowhere"); },
        [](SceneManager& s) { EXPECT_FALSE(s.LoadSceneAsync(-1)->isDone); },
        [](SceneManager& s) { EXPECT_FALSE(s.LoadSceneAsync("Nowhere")->isDone); },
    };
    for (const auto& request : requests) {
        // Cleared for each request, so the error found below must come from this one and no
        // earlier lines count.
        engine.log().Clear();
        journal.clear();
        request(engine.scenes());
        EXPECT_TRUE(LoggedError("build table"));
        EXPECT_FALSE(engine.scenes().LoadPending());
        // A background load needs at least two frames, so a single frame could miss one that was
        // wrongly accepted.
        RunFrames(3);
        EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);
        EXPECT_TRUE(Lines("OnDestroy").empty());
        EXPECT_TRUE(Lines("Awake").empty());
    }
}

TEST_F(SceneManagerTest, SceneRegisteredWhileALoadIsPendingDoesNotDisturbIt) {
    engine.scenes().LoadScene("Shop");
    // Adds 38 scenes, enough to make a growing array move its elements. The pending load must not
    // depend on where its entry was stored.
    for (int index = 2; index < 40; ++index) {
        engine.scenes().Register(index, "Extra" + std::to_string(index), [](Engine&) {});
    }
    RunFrames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Shop");
    EXPECT_NE(engine.FindByPath("Shop.A"), nullptr);

    // Index 1 already belongs to Shop, so this is refused with an error.
    engine.scenes().Register(1, "Again", [](Engine&) {});
    EXPECT_TRUE(LoggedError("already"));
}

} // namespace
} // namespace engine
