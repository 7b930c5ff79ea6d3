/*
 * Runs the control page through an engine without a window and compares two records of each
 * choice: the integer in the preference store and the highlight objects. Start-up reads the stored
 * choices and shows them; the setters store a new choice and move the highlight. Build only
 * assembles the page, so a test can still alter the store or the highlight list before the first
 * RunFrame starts it.
 */
#include "game/lobby/LobbySettings.h"

#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace game::test {
namespace {

using Highlights = std::vector<bool>;

/// The control page; every highlight starts shown, so that a step that leaves one alone shows.
class LobbySettingsTest : public LobbyTest {
protected:
    void Build() {
        page = engine.CreateObject("Controls")->AddComponent<LobbySettings>();
        page->zelsForControll = Markers("Scheme", 3);
        SetAllActive(page->zelsForControll, true);
        page->zelForGas0 = engine.CreateObject("Gas0");
        page->zelForGas1 = engine.CreateObject("Gas1");
    }

    Highlights Gas() const {
        return {page->zelForGas0->activeSelf(), page->zelForGas1->activeSelf()};
    }

    LobbySettings* page = nullptr;
};

TEST_F(LobbySettingsTest, FirstStartWritesBothKeysBack) {
    Build();
    engine.RunFrame();
    EXPECT_EQ(Int("ControllType"), 0);
    EXPECT_EQ(Int("GasType"), 0);
    EXPECT_EQ(Shown(page->zelsForControll), (Highlights{true, false, false}));
    EXPECT_EQ(Gas(), (Highlights{true, false}));
}

TEST_F(LobbySettingsTest, StartShowsTheStoredChoices) {
    engine.prefs().SetInt("ControllType", 2);
    engine.prefs().SetInt("GasType", 1);
    Build();
    engine.RunFrame();
    EXPECT_EQ(Shown(page->zelsForControll), (Highlights{false, false, true}));
    EXPECT_EQ(Gas(), (Highlights{false, true}));
}

TEST_F(LobbySettingsTest, ControlSchemeHighlightsOnlyKnownSchemes) {
    struct Case {
        int id;
        Highlights shown;
    };
    Build();
    engine.RunFrame();
    // The cases share one page and their order matters: 5 and -1 expect the first highlight only
    // because case 0 ran just before them.
    for (const Case& c : {Case{1, {false, true, false}}, Case{2, {false, false, true}},
                          Case{0, {true, false, false}},
                          // Stored, highlights as they were, no error.
                          Case{5, {true, false, false}}, Case{-1, {true, false, false}}}) {
        page->SetControllType(c.id);
        EXPECT_EQ(Int("ControllType"), c.id);
        EXPECT_EQ(Shown(page->zelsForControll), c.shown) << "scheme " << c.id;
    }
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

TEST_F(LobbySettingsTest, ThrottleStyleHighlightsOnlyKnownStyles) {
    Build();
    engine.RunFrame();
    page->SetGasType(1);
    EXPECT_EQ(Int("GasType"), 1);
    EXPECT_EQ(Gas(), (Highlights{false, true}));
    // Style 1 was chosen before, so the second highlight has to survive the unknown 5.
    page->SetGasType(5);
    EXPECT_EQ(Int("GasType"), 5);
    EXPECT_EQ(Gas(), (Highlights{false, true}));
    page->SetGasType(0);
    EXPECT_EQ(Gas(), (Highlights{true, false}));
}

TEST_F(LobbySettingsTest, ShortHighlightListStopsWithAnError) {
    Build();
    // Dropping the last of three highlights leaves entries 0 and 1, so start-up fails on index 2
    // even though the stored scheme, 1, has its entry.
    page->zelsForControll.pop_back();
    engine.prefs().SetInt("ControllType", 1);
    engine.RunFrame();
    EXPECT_TRUE(LoggedError("zelsForControll has no entry 2 (it has 2)"));
    EXPECT_EQ(Int("ControllType"), 1);
}

} // namespace
} // namespace game::test
