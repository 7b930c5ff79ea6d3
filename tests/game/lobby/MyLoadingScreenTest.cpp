/*
 * Exercises the lobby screen from start-up to its button handlers, with stored preferences as
 * input and object visibility, texts, image colours and the store as output. Build assembles the
 * scene without running it, Started adds the frame in which start-up happens, and tests that
 * depend on stored values write them before that frame. Handlers are called directly, or through
 * Press where an exception is expected, because the guard turns it into an error line that
 * LoggedError can find. Tests that build several screens in one engine destroy the old objects
 * before the next round.
 */
#include "game/lobby/MyLoadingScreen.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsTestSupport.h"
#include "game/ads/ManagerForAds.h"
#include "game/state/SavedKeys.h"
#include "kit/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::test {
namespace {

/// A lobby screen with every field set, as the scene has it: the prompt hidden, both throttle
/// highlights shown, three pages shown, the overlay shown with two opaque buttons, and the
/// orbit camera tagged "CM" at some other angle.
class MyLoadingScreenTest : public AdsEngineTest {
protected:
    // The children are created in a fixed order: prompt, two throttle highlights, pages, overlay,
    // counter text. The sibling test leans on it, since Page0 comes fourth and Overlay seventh
    // with three pages, so neither starts at index 2. Without a camera the rig is left out and the
    // camera pointer is not touched.
    MyLoadingScreen* Build(int pages = 3, bool withCamera = true) {
        engine::Engine::BuildScope scope(engine);
        engine::GameObject* root = engine.CreateObject("Screen");
        screen = root->AddComponent<MyLoadingScreen>();
        screen->SelectLanguage = Child(root, "Prompt");
        screen->SelectLanguage->SetActive(false);
        screen->zelForGas0 = Child(root, "Gas0");
        screen->zelForGas1 = Child(root, "Gas1");
        for (int i = 0; i < pages; ++i) {
            screen->ScritoGM.emplace_back(Child(root, "Page" + std::to_string(i)));
        }
        // The overlay must be set before the buttons are made, because OverlayButton hangs them
        // under screen->GM0.
        screen->GM0 = Child(root, "Overlay");
        screen->butn0 = OverlayButton("Button0");
        screen->butn1 = OverlayButton("Button1");
        screen->canShowADS = Child(root, "AdsLeft")->AddComponent<engine::Text>();
        if (withCamera) {
            engine::GameObject* rig = engine.CreateObject("Rig");
            rig->SetTag("CM");
            camera = rig->AddComponent<kit::camera::FreeLookCamera>();
            // Both axes start away from the -125 and 0 that start-up is expected to set, so a
            // start-up that skipped the camera would be noticed.
            camera->m_XAxis.value = 40.0f;
            camera->m_YAxis.value = 0.7f;
        }
        return screen;
    }

    /// Builds the screen and runs its start-up.
    MyLoadingScreen* Started(int pages = 3) {
        Build(pages);
        engine.RunFrame();
        return screen;
    }

    engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        return engine.CreateObject(name, &parent->transform());
    }

    engine::Button* OverlayButton(const std::string& name) {
        engine::GameObject* object = Child(screen->GM0.Get(), name);
        // The colour channels all differ, so the fade test can tell whether a fade changed
        // anything besides alpha.
        object->AddComponent<engine::Image>()->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        return object->AddComponent<engine::Button>();
    }

    // The image is dereferenced without a check, so this suits only buttons that carry one, as
    // those from OverlayButton do.
    engine::Image& ImageOf(const engine::Ref<engine::Button>& button) {
        return *button->gameObject().GetComponent<engine::Image>();
    }

    /// Runs `operation` as a button press would: guarded, an exception ends it with an error.
    void Press(const std::function<void()>& operation) { engine.Guard("press", operation); }

    bool LoggedError(const std::string& fragment) {
        return engine.log().Contains(fragment, engine::LogLevel::Error);
    }

    // Each Build overwrites these pointers. A test that builds again must first destroy the old
    // objects through them, or it loses its handle on them.
    MyLoadingScreen* screen = nullptr;
    kit::camera::FreeLookCamera* camera = nullptr;
};

TEST_F(MyLoadingScreenTest, FirstStartShowsThePromptAndCreatesTheBudget) {
    Started();

    EXPECT_TRUE(screen->SelectLanguage->activeSelf());
    // The prompt is tied to this key: start-up marks it, and a later start that finds it keeps the
    // prompt hidden.
    EXPECT_TRUE(state::Exists(engine.prefs(), state::SL));
    EXPECT_EQ(Pref("canShowAds"), 10);
    EXPECT_EQ(screen->canShowADS->text(), "10");
    EXPECT_TRUE(screen->GM0->activeSelf());
    EXPECT_EQ(screen->flag, 0);
    EXPECT_FLOAT_EQ(camera->m_XAxis.value, -125.0f);
    EXPECT_FLOAT_EQ(camera->m_YAxis.value, 0.0f);
}

TEST_F(MyLoadingScreenTest, LaterStartKeepsThePromptHiddenAndTheStoredBudget) {
    // Both keys are written before Started, since start-up is what reads them. A budget of 3
    // differs from the default of 10, so an overwrite would show.
    state::Mark(engine.prefs(), state::SL);
    state::Write(engine.prefs(), state::CanShowAds, int32_t{3});
    Started();

    EXPECT_FALSE(screen->SelectLanguage->activeSelf());
    EXPECT_EQ(Pref("canShowAds"), 3);
    EXPECT_EQ(screen->canShowADS->text(), "3");
}

TEST_F(MyLoadingScreenTest, StartShowsTheStoredThrottleStyle) {
    struct Case {
        std::optional<int32_t> gasType;
        bool gas0;
        bool gas1;
    };
    // The scene shows both; an unknown style leaves them so.
    const std::vector<Case> cases = {
        {std::nullopt, true, false}, {0, true, false}, {1, false, true}, {5, true, true}};
    // The case without a stored style has to come first: later cases write the key and nothing
    // removes it again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gasType.value_or(-1));
        if (c.gasType) {
            state::Write(engine.prefs(), state::GasType, *c.gasType);
        }
        Started();
        EXPECT_EQ(screen->zelForGas0->activeSelf(), c.gas0);
        EXPECT_EQ(screen->zelForGas1->activeSelf(), c.gas1);
        // Screen and rig are separate root objects, so both must go. A leftover rig would put a
        // second object tagged "CM" beside the one from the next Build.
        engine.Destroy(&screen->gameObject());
        engine.Destroy(&camera->gameObject());
        engine.RunFrame();
    }
}

TEST_F(MyLoadingScreenTest, SkipFlagHidesTheOverlayOnce) {
    state::Write(engine.prefs(), state::LoadingFlag1, int32_t{1});
    Started();

    EXPECT_FALSE(screen->GM0->activeSelf());
    // Start-up uses the flag up by writing 0, so the start after this one would show the overlay
    // again unless saver() sets it back to 1.
    EXPECT_EQ(Pref("LoadingFlag1"), 0);

    screen->saver();
    EXPECT_EQ(Pref("LoadingFlag1"), 1);
}

TEST_F(MyLoadingScreenTest, MissingCameraIsReportedAfterTheOtherSteps) {
    Build(3, /*withCamera=*/false);
    engine.RunFrame();

    EXPECT_TRUE(LoggedError("tagged \"CM\""));
    // The counter already reads 10 although the camera lookup failed, which shows that the lookup
    // comes after the budget step and its failure does not undo it.
    EXPECT_EQ(screen->canShowADS->text(), "10");
    EXPECT_EQ(screen->flag, 0);
}

TEST_F(MyLoadingScreenTest, RewardedVideoIsRequestedOnlyWhileSomeAreLeft) {
    struct Case {
        int32_t budget;
        bool plays;
    };
    // A negative budget (bad saved data) grants no videos, like an empty one.
    const std::vector<Case> cases = {{4, true}, {1, true}, {0, false}, {-3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        state::Write(engine.prefs(), state::CanShowAds, c.budget);
        ManagerForAds* ads = MakeAdManager();
        Started();
        // The marker text reveals whether showADS rewrote the counter. With a budget of 4 it
        // becomes "4", as nothing has been deducted yet; with 0 or -3 it stays "old".
        screen->canShowADS->SetText("old");

        screen->showADS();

        EXPECT_EQ(ManagerForAds::_manager(engine)->IsPlaying(), c.plays);
        EXPECT_EQ(ads->_currentMethods, c.plays ? "CoinsReward" : "");
        EXPECT_EQ(screen->canShowADS->text(), c.plays ? std::to_string(c.budget) : "old");
        EXPECT_EQ(Pref("canShowAds"), c.budget); // paid and lowered only when watched
        if (c.plays) {
            ManagerForAds::_manager(engine)->CloseAd(); // the next case starts without a video
        }
        engine.Destroy(&screen->gameObject());
        engine.Destroy(&camera->gameObject());
        engine.Destroy(&ads->gameObject());
        engine.RunFrame();
    }
}

TEST_F(MyLoadingScreenTest, RewardedVideoWithoutAnAdManagerIsAnError) {
    Started();
    // No ad manager was made in this test, so the request has nothing to go to, although the fresh
    // budget of 10 would allow a video.
    screen->showADS();
    EXPECT_TRUE(LoggedError("no ad manager"));
}

TEST_F(MyLoadingScreenTest, NextFadesOnTheFirstPressAndFromTheFifthOn) {
    Started();
    // The flag counts presses from 0 and stops at 4. Press 1 fades while moving it from 0 to 1,
    // presses 2 to 4 only count, and presses 5 and 6 find it already at 4 and fade again.
    const std::vector<int> flags = {1, 2, 3, 4, 4, 4};
    const std::vector<bool> fades = {true, false, false, false, true, true};
    for (std::size_t press = 0; press < flags.size(); ++press) {
        SCOPED_TRACE(press + 1);
        // A fade starts at once by making the button opaque; mark both half transparent.
        ImageOf(screen->butn0).SetColor(ImageOf(screen->butn0).color().WithAlpha(0.5f));
        ImageOf(screen->butn1).SetColor(ImageOf(screen->butn1).color().WithAlpha(0.5f));
        screen->mynext();
        EXPECT_EQ(screen->flag, flags[press]);
        // No frame runs between presses, so the alpha read here is either the 0.5 set above or the
        // 1.0 that mynext wrote itself. That makes the exact comparison sound.
        EXPECT_EQ(ImageOf(screen->butn0).color().a == 1.0f, fades[press]);
        EXPECT_EQ(ImageOf(screen->butn1).color().a == 1.0f, fades[press]);
    }
}

TEST_F(MyLoadingScreenTest, FadeTakesTwoSecondsThenHidesTheOverlay) {
    Started();
    screen->mynext();

    // The alpha the routine writes each frame: 1 - elapsed / 2, elapsed summed frame by frame,
    // the last one written before elapsed reaches 2 s (it is never forced to 0).
    const float step = engine.time().deltaTime();
    // The count starts one step in, because mynext has already written the alpha for elapsed 0.
    // With a step of 0.5 s, for example, the frames would write 0.75, 0.5 and 0.25, and the next
    // one would hide the overlay with 0.25 left.
    float elapsed = step;
    float previous = 1.0f;
    while (elapsed < MyLoadingScreen::kFadeSeconds) {
        EXPECT_TRUE(screen->GM0->activeSelf());
        engine.RunFrame();
        const float alpha = ImageOf(screen->butn0).color().a;
        EXPECT_FLOAT_EQ(alpha, 1.0f - elapsed / MyLoadingScreen::kFadeSeconds);
        EXPECT_LT(alpha, previous);
        previous = alpha;
        // Adding the step each time repeats the routine's own rounding. Multiplying a frame number
        // by the step could round differently and end the loop a frame early or late.
        elapsed += step;
    }
    // In this frame elapsed has reached the limit: the overlay goes and no further alpha is
    // written, so both buttons keep the previous value.
    engine.RunFrame();

    EXPECT_FALSE(screen->GM0->activeSelf());
    EXPECT_GT(previous, 0.0f);
    EXPECT_EQ(ImageOf(screen->butn0).color().a, previous);
    EXPECT_EQ(ImageOf(screen->butn1).color().a, previous);
    const engine::Color rgb = ImageOf(screen->butn1).color();
    // Putting alpha back to 1 gives the colour from OverlayButton, so the fade left red, green and
    // blue alone.
    EXPECT_EQ(rgb.WithAlpha(1.0f), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(MyLoadingScreenTest, ShowMenuSwitchesTheFirstThreePages) {
    Started(4);

    screen->ShowMenu(1);
    EXPECT_FALSE(screen->ScritoGM[0]->activeSelf());
    EXPECT_TRUE(screen->ScritoGM[1]->activeSelf());
    EXPECT_FALSE(screen->ScritoGM[2]->activeSelf());
    EXPECT_TRUE(screen->ScritoGM[3]->activeSelf()); // beyond the three it manages

    // With four pages, 3 is a valid index, yet it matches none of the three managed pages, so all
    // three end up hidden.
    screen->ShowMenu(3);
    EXPECT_FALSE(screen->ScritoGM[1]->activeSelf());
    EXPECT_TRUE(screen->ScritoGM[3]->activeSelf());
}

TEST_F(MyLoadingScreenTest, ShowMenuOutsideThePagesStopsWithAnErrorAndChangesNothing) {
    for (const int32_t id : {-1, 3, 1000}) {
        SCOPED_TRACE(id);
        // Clearing the log keeps the error of an earlier id from satisfying the check for this
        // one.
        engine.log().Clear();
        Build(3);
        engine.RunFrame();
        Press([&] { screen->ShowMenu(id); });
        EXPECT_TRUE(LoggedError("outside the 3 menu pages"));
        for (const auto& page : screen->ScritoGM) {
            // Every page starts shown, so finding them all still shown means the id was rejected
            // before the first page was switched.
            EXPECT_TRUE(page->activeSelf());
        }
        engine.Destroy(&screen->gameObject());
        engine.Destroy(&camera->gameObject());
        engine.RunFrame();
    }

    Build(2);
    engine.RunFrame();
    // Index 0 exists in a list of two; the call fails because the list itself is shorter than the
    // three pages it manages.
    Press([&] { screen->ShowMenu(0); });
    EXPECT_TRUE(LoggedError("at least 3 needed"));
}

TEST_F(MyLoadingScreenTest, SetGasTypeStoresAndMovesTheHighlight) {
    Started();
    struct Case {
        int32_t id;
        bool gas0;
        bool gas1;
    };
    // 7 is stored and leaves the highlight of the style before it.
    const std::vector<Case> cases = {{1, false, true}, {0, true, false}, {7, true, false}};
    // All cases act on one screen, so 7 expects the first highlight because 0 was set just before
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        screen->SetGasType(c.id);
        EXPECT_EQ(Pref("GasType"), c.id);
        EXPECT_EQ(screen->zelForGas0->activeSelf(), c.gas0);
        EXPECT_EQ(screen->zelForGas1->activeSelf(), c.gas1);
    }
}

TEST_F(MyLoadingScreenTest, MoveSettingsPutsTheElementThirdAmongItsSiblings) {
    Started();
    engine::Transform& parent = screen->transform();
    for (const char* name : {"Page0", "Overlay"}) {
        SCOPED_TRACE(name);
        engine::Transform* element = parent.Find(name);
        ASSERT_NE(element, nullptr);
        screen->MoveSettings(element);
        // Sibling indexes count from 0, so third place is index 2. Page0 is moved first and stays
        // a sibling when Overlay takes that place.
        EXPECT_EQ(element->GetSiblingIndex(), 2);
    }
    Press([&] { screen->MoveSettings(nullptr); });
    EXPECT_TRUE(LoggedError("never set"));
}

} // namespace
} // namespace game::test
