// The lobby screen played through the playtest driver: the first-run prompt, the start overlay
// and its fade, the menu pages and the throttle style, with the buttons of the real lobby.

#include "LobbyPlayFixture.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"
#include "kit/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace content::test {
namespace {

using LobbyScreenPlay = LobbyPlay;

// SetUp clears the data directory once per test, so the first Launch finds an empty store and the
// second finds what the first left there. The repeated check of 10 shows that the budget is
// created once and not topped up or reduced by another start.
TEST_F(LobbyScreenPlay, FirstStartPromptsForTheLanguageOnceAndCreatesTheVideoBudget) {
    Launch();
    Play(R"(
expect active Canvas/LanguagePrompt true
expect pref SL = 1
expect pref canShowAds = 10
expect text Canvas/Menu/Ads/Left = "10"
expect active Canvas/Start true
)");
    // The camera is read after the script because the first Play is what boots the game. Its axes
    // must hold exactly these values at the lobby start.
    const auto* orbit = engine().FindWithTag("CM")->GetComponent<kit::camera::FreeLookCamera>();
    EXPECT_FLOAT_EQ(orbit->m_XAxis.value, -125.0f);
    EXPECT_FLOAT_EQ(orbit->m_YAxis.value, 0.0f);

    Launch(); // the next start of the game, on the store the first one saved
    Play(R"(
expect active Canvas/LanguagePrompt false
expect pref SL = 1
expect pref canShowAds = 10
expect text Canvas/Menu/Ads/Left = "10"
)");
}

// No "SL" is stored, so this start shows the prompt. A choice must do both things at once: close
// the prompt and save the language.
TEST_F(LobbyScreenPlay, ChoosingOnThePromptClosesIt) {
    Launch();
    Play(R"(
press Canvas/LanguagePrompt/English
expect active Canvas/LanguagePrompt false
expect pref language = 1
)");
}

// The flag is used up by the start that reads it: 1 hides the overlay and is written back as 0, so
// the following `load 0` shows it again. Pressing SkipIntro stores 1, which hides the overlay for
// one more load and is cleared in turn.
TEST_F(LobbyScreenPlay, SkipFlagHidesTheOverlayForOneStartOnly) {
    Launch({{"LoadingFlag1", 1}});
    Play(R"(
expect active Canvas/Start false
expect pref LoadingFlag1 = 0
load 0
expect active Canvas/Start true
# The skip switch on the play page arms it again for the next lobby start.
press Canvas/Menu/Play
press Canvas/Pages/Play/SkipIntro
expect pref LoadingFlag1 = 1
load 0
expect active Canvas/Start false
expect pref LoadingFlag1 = 0
)");
}

TEST_F(LobbyScreenPlay, StoredThrottleStyleIsHighlighted) {
    struct Case {
        std::int32_t gasType;
        const char* script;
    };
    // 5 is no style: the markers stay as the scene has them (the default one shown).
    const Case cases[] = {
        {1, R"(
press Canvas/Menu/Play
expect active Canvas/Pages/Play/Throttle0/Selected false
expect active Canvas/Pages/Play/Throttle1/Selected true
)"},
        {5, R"(
press Canvas/Menu/Play
expect active Canvas/Pages/Play/Throttle0/Selected true
expect active Canvas/Pages/Play/Throttle1/Selected false
press Canvas/Pages/Play/Throttle1
expect pref GasType = 1
expect active Canvas/Pages/Play/Throttle0/Selected false
expect active Canvas/Pages/Play/Throttle1/Selected true
press Canvas/Pages/Play/Throttle0
expect pref GasType = 0
expect active Canvas/Pages/Play/Throttle0/Selected true
expect active Canvas/Pages/Play/Throttle1/Selected false
)"},
    };
    // Both cases run on the same data directory, so the second launch starts from the first one's
    // store. Launch writes "GasType" before the boot, which is why the 5 replaces the earlier
    // value in time for the scene to read it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gasType);
        // "SL" at 1 is what a finished first start leaves behind, so the language prompt stays
        // closed.
        Launch({{"SL", 1}, {"GasType", c.gasType}});
        Play(c.script);
    }
}

// The garage page is the one open at the start. Each press is checked on the page it closes as
// well as on the one it opens, since two pages left active together would otherwise go unnoticed.
TEST_F(LobbyScreenPlay, MenuButtonsShowOnePageAtATime) {
    Launch();
    Play(R"(
expect active Canvas/Pages/Garage true
expect active Canvas/Pages/Play false
expect active Canvas/Pages/Settings false
press Canvas/Menu/Play
expect active Canvas/Pages/Garage false
expect active Canvas/Pages/Play true
expect active Canvas/Pages/Settings false
press Canvas/Menu/Settings
expect active Canvas/Pages/Play false
expect active Canvas/Pages/Settings true
press Canvas/Menu/Garage
expect active Canvas/Pages/Garage true
expect active Canvas/Pages/Settings false
)");
}

TEST_F(LobbyScreenPlay, TheStatisticsPanelShowsTheCountersAsStoredNowAndSaneWhenHostile) {
    // The values cover the largest 32-bit integer, a negative count, which must read as 0, and an
    // ordinary number. "PassedLevels" and "LevelXP" are left out on purpose of the check that a
    // missing counter also reads as 0.
    Launch({{"SL", 1},
            {"LoadingFlag1", 1},
            {"TotalPassed", 2147483647},
            {"TotalFailed", -5},
            {"TotalCollisions", 1234}});
    const std::string panel = "Canvas/Pages/Play/StatisticsPanel/";
    // The comma grouping depends on the English culture set in SetUp. "LevelXP" is changed only
    // after Back has closed the panel, so "7,000" can appear only if opening it reads the store
    // again.
    Play("press Canvas/Menu/Play\npress Canvas/Pages/Play/Statistics\n"
         "expect active Canvas/Pages/Play/Levels false\n"
         "expect text " +
         panel + "Passed/Value = \"2,147,483,647\"\nexpect text " + panel +
         "Failed/Value = \"0\"\nexpect text " + panel +
         "Collisions/Value = \"1,234\"\nexpect text " + panel +
         "PassedLevels/Value = \"0\"\nexpect text " + panel + "LevelXP/Value = \"0\"\n" +
         // Read again each time it opens.
         "press " + panel +
         "Back\nexpect active Canvas/Pages/Play/Levels true\n"
         "set-pref LevelXP int 7000\npress Canvas/Pages/Play/Statistics\nexpect text " +
         panel + "LevelXP/Value = \"7,000\"\n");
}

TEST_F(LobbyScreenPlay, SettingsTabBringsItsPanelToTheFront) {
    Launch();
    Play(R"(
press Canvas/Menu/Settings
press Canvas/Pages/Settings/Tabs/Language
)");
    const auto* panel = engine().FindByPath("Canvas/Pages/Settings/Panels/Language");
    // An ASSERT, because the pointer is used on the next line and a missing panel must end the
    // test there.
    ASSERT_NE(panel, nullptr);
    // The tab works through sibling order: the chosen panel takes index 2 and Graphics sits just
    // below it at 1. Adding or reordering panels in the scene changes these numbers.
    EXPECT_EQ(panel->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(
        engine().FindByPath("Canvas/Pages/Settings/Panels/Graphics")->transform().GetSiblingIndex(),
        1);
}

TEST_F(LobbyScreenPlay, NextFadesBothOverlayButtonsOverTwoSecondsThenHidesTheOverlay) {
    // The waits add up to 1.9 s with the overlay still there and 2.1 s with it gone, which
    // brackets the 2 s fade without depending on the exact frame.
    Launch({{"SL", 1}});
    Play(R"(
press Canvas/Start/Next
wait 1
expect active Canvas/Start true
wait 0.9
expect active Canvas/Start true
wait 0.2
expect active Canvas/Start false
)");
    for (const char* path : {"Canvas/Start/Title", "Canvas/Start/Hint"}) {
        SCOPED_TRACE(path);
        const float alpha = engine().FindByPath(path)->GetComponent<engine::Image>()->color().a;
        // The last frame before 2 s wrote it; it is never forced to 0.
        EXPECT_GT(alpha, 0.0f);
        // At 60 frames a second a linear fade over 2 s drops 1/120 a frame, so one frame before
        // the end about 0.0083 is left, just under this limit.
        EXPECT_LT(alpha, 0.01f);
    }
}

// A script can wait for what takes its time: "within" runs frames until the expectation holds
// (the overlay is gone 2 s after the press), and fails as the expectation would once its time
// is up.
TEST_F(LobbyScreenPlay, WithinWaitsForAnExpectationUpToItsTime) {
    Launch({{"SL", 1}});
    Play("press Canvas/Start/Next\n");
    // The count is taken after the press and before the wait, so the difference covers just the
    // frames that "within" ran: 2 s at 60 frames a second is 120, with 2 frames of slack. It also
    // shows that the wait ends early and does not use up its 3 s.
    const std::int64_t pressed = engine().time().frameCount();
    Play("within 3 expect active Canvas/Start false\n");
    EXPECT_NEAR(static_cast<double>(engine().time().frameCount() - pressed), 120.0, 2.0);
    // With no time to wait, an expectation that already holds must still pass.
    Play("within 0 expect active Canvas/Start false\n");

    Launch({{"SL", 1}});
    // Run is used in place of Play because a failure is the wanted result. One second is half the
    // fade, so the overlay is still active when the time is up.
    EXPECT_EQ(Run("press Canvas/Start/Next\nwithin 1 expect active Canvas/Start false\n"),
              app::kExitFailedExpect);
    EXPECT_EQ(errors, "lobby.tour:2: expected Canvas/Start active false, found true within 1 s\n");
    // A path that matches no object is a mistake in the script, so it gets its own exit status and
    // is not reported as an unmet expectation.
    EXPECT_EQ(Run("within 5 expect active Canvas/NoSuchThing true\n"), app::kExitScriptError);
}

} // namespace
} // namespace content::test
