/*
 * Checks the level chooser from its start to the load of a scene. At the start the count of passed
 * levels decides which locks go and which markers show; choosing a level then records it, or
 * raises a flag if it is locked. Play goes on only with an owned car and no flag, stores the level
 * and asks for a load. In the lobby that load is the level scene, while inside a driving scene the
 * pause menu is resumed first and the same scene is loaded again.
 */
#include "game/lobby/LevelSelect.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "game/lobby/LobbyFixture.h"
#include "game/lobby/ResumablePause.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace game::test {
namespace {

constexpr int kLevels = 5;

/// A pause menu that notes what "LevelID" held when it was resumed.
class PauseProbe final : public engine::Component, public ResumablePause {
public:
    void Resume() override {
        ++resumes;
        // The fallback -99 is no level used in these tests, so a missing key cannot be taken for a
        // stored level.
        levelAtResume = engine().prefs().GetInt("LevelID", -99);
    }
    int resumes = 0;
    std::int32_t levelAtResume = 0;
};

/// A chooser with five levels, every lock shown and every marker hidden, as a scene has them.
/// The lobby (scene 0) and the level scene (scene 1) are in the build table; the car on show
/// is car 4, owned unless a test says otherwise.
class LevelSelectTest : public LobbyTest {
protected:
    LevelSelectTest() {
        engine.scenes().Register(0, "Garage", [](engine::Engine&) {});
        engine.scenes().Register(LevelSelect::kLevelScene, "FreeRide",
                                 [this](engine::Engine&) { ++levelSceneBuilds; });
        // "CarID" names the car and "Car" plus that number holds its state, where 3 means owned.
        engine.prefs().SetInt("CarID", 4);
        engine.prefs().SetInt("Car4", 3);
    }

    /// The lobby's chooser, started with "SuccessLevels" = `passed` (absent when unset).
    LevelSelect* Lobby(std::optional<std::int32_t> passed) {
        if (passed) {
            engine.prefs().SetInt("SuccessLevels", *passed);
        }
        engine::GameObject* object = engine.CreateObject("Chooser");
        chooser = object->AddComponent<LevelSelect>();
        // This flag selects the lobby's way of starting. The choosers built without it take the
        // way through the pause menu.
        chooser->inGarage = true;
        Fill(*chooser);
        // The first frame starts the chooser, so its lists and the stored count have to be in
        // place by now.
        engine.RunFrame();
        return chooser;
    }

    void Fill(LevelSelect& select) {
        select.Locks = Markers("Lock", kLevels);
        // The locks begin shown and the markers hidden, so the start must change both to pass the
        // checks.
        SetAllActive(select.Locks, true);
        select.star3Level = Markers("Star", kLevels);
        loading = engine.CreateObject("Loading");
        loading->SetActive(false);
        select.loading = loading;
    }

    // True from the request until a frame carries out the load, so tests ask before running
    // another frame.
    bool LoadAsked() { return engine.scenes().LoadPending(); }

    LevelSelect* chooser = nullptr;
    engine::GameObject* loading = nullptr;
    int levelSceneBuilds = 0;
};

TEST_F(LevelSelectTest, PassedLevelsAndTheNextOneAreOpenAndPassedOnesMarked) {
    struct Case {
        std::optional<std::int32_t> passed;
        std::vector<bool> locks;
        std::vector<bool> stars;
    };
    // Lock i goes when i is at most the passed count, and marker i shows when i is below it. With
    // 2 passed, locks 0 to 2 go and markers 0 and 1 show. With -1 even lock 0 stays. At the
    // largest integer, adding one to the count would overflow. The absent case comes first because
    // the store keeps its values between cases.
    const std::vector<Case> cases = {
        {std::nullopt, {false, true, true, true, true}, {false, false, false, false, false}},
        {2, {false, false, false, true, true}, {true, true, false, false, false}},
        {4, {false, false, false, false, false}, {true, true, true, true, false}},
        {5, {false, false, false, false, false}, {true, true, true, true, true}},
        {std::numeric_limits<std::int32_t>::max(),
         {false, false, false, false, false},
         {true, true, true, true, true}},
        {-1, {true, true, true, true, true}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        LevelSelect* select = Lobby(c.passed);
        EXPECT_EQ(Shown(select->Locks), c.locks) << c.passed.value_or(-100);
        EXPECT_EQ(Shown(select->star3Level), c.stars) << c.passed.value_or(-100);
        // The chooser keeps the count as it was stored, without limiting it to the number of
        // levels.
        EXPECT_EQ(select->temp, c.passed.value_or(0));
    }
}

TEST_F(LevelSelectTest, ALockedLevelKeepsTheChoiceAndPlayDoesNothing) {
    Lobby(2);
    chooser->SelectLevel(1);
    // With 2 passed, level 3 is still locked: the flag goes up while the earlier choice of 1
    // stays. Play then refuses because of the flag, although level 1 itself is open.
    chooser->SelectLevel(3);
    EXPECT_EQ(chooser->flagForCoslil, 1);
    EXPECT_EQ(chooser->tempID, 1);
    chooser->SelectLevelNow();
    EXPECT_FALSE(LoadAsked());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(engine.prefs().HasKey("LevelID"));

    // Choosing an open level again clears the flag.
    chooser->SelectLevel(2);
    EXPECT_EQ(chooser->flagForCoslil, 0);
    EXPECT_EQ(chooser->tempID, 2);
}

TEST_F(LevelSelectTest, PlayStoresTheLevelAndLoadsTheLevelScene) {
    Lobby(2);
    chooser->SelectLevel(2);
    chooser->SelectLevelNow();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(Int("LevelID"), 2);
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().activeSceneIndex(), LevelSelect::kLevelScene);
    EXPECT_EQ(levelSceneBuilds, 1);
}

TEST_F(LevelSelectTest, PlayWithoutChoosingStartsTheFreeRide) {
    Lobby(3);
    chooser->SelectLevelNow();
    // With no choice made the level number is still 0, the free ride.
    EXPECT_EQ(Int("LevelID"), 0);
    EXPECT_TRUE(LoadAsked());
}

TEST_F(LevelSelectTest, ACarThatIsNotOwnedMakesPlayDoNothing) {
    // States 0 to 2 all count as not owned. Level 1 is open here, so the car is the one reason for
    // the refusal.
    for (std::int32_t owned : {0, 1, 2}) {
        engine.prefs().SetInt("Car4", owned);
        Lobby(2)->SelectLevel(1);
        chooser->SelectLevelNow();
        EXPECT_FALSE(LoadAsked()) << owned;
        EXPECT_FALSE(loading->activeSelf()) << owned;
        EXPECT_FALSE(engine.prefs().HasKey("LevelID")) << owned;
    }
}

TEST_F(LevelSelectTest, ALevelTheChooserDoesNotHaveIsRefusedWithAnErrorLine) {
    // With 9 passed none of the five levels is locked, so the refusals below come from the range
    // check and not from a lock.
    Lobby(9);
    chooser->SelectLevel(1);
    for (std::int32_t id : {-1, kLevels, std::numeric_limits<std::int32_t>::max()}) {
        // The bad number is refused before the choice or the flag changes, and Guard lets the loop
        // go on after the failure.
        engine.Guard("press", [&] { chooser->SelectLevel(id); });
        EXPECT_EQ(chooser->tempID, 1) << id;
        EXPECT_EQ(chooser->flagForCoslil, 0) << id;
    }
    EXPECT_TRUE(LoggedError("LevelSelect: no level -1 (the chooser has 5)"));
}

TEST_F(LevelSelectTest, TooFewMarkersStopTheStartWithAnErrorLine) {
    engine.prefs().SetInt("SuccessLevels", 3);
    chooser = engine.CreateObject("Chooser")->AddComponent<LevelSelect>();
    Fill(*chooser);
    // The list is cut before the first frame, so the start meets a marker list shorter than the
    // lock list.
    chooser->star3Level.resize(1);
    engine.RunFrame();
    // The start takes a lock and its marker together, index by index. Index 0 succeeds; at index 1
    // the lock goes, then the marker is missing and the start stops. Locks 2 and 3, which 3 passed
    // levels would open, therefore stay.
    EXPECT_EQ(Shown(chooser->Locks), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_TRUE(LoggedError("LevelSelect star3Level has no entry 1 (it has 1)"));
}

/// The chooser inside a driving scene's pause overlay: it resumes the pause menu first, then
/// reloads its own scene by name.
class InSceneLevelSelectTest : public LevelSelectTest {
protected:
    InSceneLevelSelectTest() {
        // The builder runs again on the reload and replaces the pointers, so checks on the first
        // pause menu must come before the next frame.
        engine.scenes().Register(7, "Drive", [this](engine::Engine& e) {
            ++driveBuilds;
            engine::GameObject* hud = e.CreateObject("Hud");
            if (withPause) {
                pause = hud->AddComponent<PauseProbe>();
            }
            engine::GameObject* overlay = e.CreateObject("PauseOverlay", &hud->transform());
            chooser = e.CreateObject("Chooser", &overlay->transform())->AddComponent<LevelSelect>();
            Fill(*chooser);
        });
        engine.prefs().SetInt("SuccessLevels", 4);
        // An older level is stored beforehand, so the probe can tell whether it was resumed before
        // or after the new one was written.
        engine.prefs().SetInt("LevelID", 1);
    }

    void Open() {
        engine.scenes().LoadScene("Drive");
        engine.RunFrame();
    }

    bool withPause = true;
    PauseProbe* pause = nullptr;
    int driveBuilds = 0;
};

TEST_F(InSceneLevelSelectTest, ResumesThePauseMenuThenReloadsTheSceneByName) {
    Open();
    chooser->SelectLevel(3);
    chooser->SelectLevelNow();
    EXPECT_EQ(pause->resumes, 1);
    EXPECT_EQ(pause->levelAtResume, 1) << "resumed before the level is stored";
    EXPECT_EQ(Int("LevelID"), 3);
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Drive");
    // The first build is from Open and the second from the reload; the level scene is not built at
    // all.
    EXPECT_EQ(driveBuilds, 2);
    EXPECT_EQ(levelSceneBuilds, 0);
}

TEST_F(InSceneLevelSelectTest, WithoutAPauseMenuTheLaunchStopsWithAnErrorLine) {
    // This must be set before Open, because the scene builder reads it.
    withPause = false;
    Open();
    chooser->SelectLevel(2);
    engine.Guard("press", [&] { chooser->SelectLevelNow(); });
    EXPECT_TRUE(LoggedError("LevelSelect: no pause menu in the scene to resume"));
    // The launch fails at the resume step, which comes before storing, so the old level stays and
    // no load is asked for.
    EXPECT_EQ(Int("LevelID"), 1);
    EXPECT_FALSE(LoadAsked());
}

} // namespace
} // namespace game::test
