/*
 * Checks the two components that show texts in the stored language, and the volume slider that
 * shares the page with one of them. Both components take the same lists of Russian and English
 * objects and the same "language" key, where 0 shows the Russian set and 1 the English; the page
 * also shows the marker that belongs to the choice. The volume goes from the store to the slider,
 * and the slider's listener passes it on to the audio output.
 */
#include "engine/audio/AudioSettings.h"
#include "engine/ui/Slider.h"
#include "game/lobby/ControllSelection.h"
#include "game/lobby/LoadLanguage.h"
#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game::test {
namespace {

/// The language page and the scene's language component, sharing two translated texts. As the
/// scene builds them, both language sets and both markers start shown.
class LanguageTest : public LobbyTest {
protected:
    // Values a test wants found at the start must be stored before the frame that follows this
    // call.
    void Build() {
        for (const char* name : {"Title", "Close"}) {
            engine::GameObject* label = engine.CreateObject(name);
            // Both variants of a text hang under one label object and are added together, so the
            // same index in the two lists means the same text.
            rus.emplace_back(engine.CreateObject("RU", &label->transform()));
            en.emplace_back(engine.CreateObject("EN", &label->transform()));
        }
        engine::GameObject* page = engine.CreateObject("Language");
        marker0 = engine.CreateObject("Marker0", &page->transform());
        marker1 = engine.CreateObject("Marker1", &page->transform());
        slider = engine.CreateObject("Volume", &page->transform())->AddComponent<engine::Slider>();
        // The slider opens at 1, the default volume. The first-start test depends on this: setting
        // an equal value raises no change, so the listener does not store it.
        slider->SetValueWithoutNotify(1.0f);

        selection = page->AddComponent<ControllSelection>();
        selection->RUS = rus;
        selection->EN = en;
        selection->languagel0 = marker0;
        selection->languagel1 = marker1;
        selection->AudioSlider = slider;
        // Without this listener a stored volume would move the slider but not reach the output.
        slider->onValueChanged.AddListener([this](float value) { selection->AudioChange(value); });

        loader = engine.CreateObject("Scene")->AddComponent<LoadLanguage>();
        loader->RUS = rus;
        loader->EN = en;
    }

    /// Russian texts, English texts and the two markers, shown or not.
    struct View {
        std::vector<bool> rus, en;
        bool marker0, marker1;
        // Comparing whole views checks both texts of both languages and the two markers at once,
        // so a text left in the wrong state fails the test.
        bool operator==(const View&) const = default;
    };
    View Seen() const {
        return {Shown(rus), Shown(en), marker0->activeSelf(), marker1->activeSelf()};
    }
    // Both texts of a language are expected in the same state, hence each flag is doubled.
    static View Expect(bool rusShown, bool enShown, bool m0, bool m1) {
        return {{rusShown, rusShown}, {enShown, enShown}, m0, m1};
    }

    ObjectList rus, en;
    engine::GameObject* marker0 = nullptr;
    engine::GameObject* marker1 = nullptr;
    engine::Slider* slider = nullptr;
    ControllSelection* selection = nullptr;
    LoadLanguage* loader = nullptr;
};

struct StartCase {
    std::optional<int> stored;
    int language; // stored afterwards
    bool rusShown, enShown;
};

class LanguageStartTest : public LanguageTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LanguageStartTest, SceneOpensInTheStoredLanguage) {
    const StartCase c = GetParam();
    if (c.stored) {
        engine.prefs().SetInt("language", *c.stored);
    }
    Build();
    // The markers are the page's business: start them hidden to see which one it shows.
    marker0->SetActive(false);
    marker1->SetActive(false);
    engine.RunFrame();

    // The marker follows the language number: 0 shows the first, 1 the second, and 7 neither. With
    // nothing stored, the start writes 0 to the store.
    EXPECT_EQ(Seen(), Expect(c.rusShown, c.enShown, c.language == 0, c.language == 1));
    EXPECT_EQ(Int("language"), c.language);
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageStartTest,
                         ::testing::Values(StartCase{std::nullopt, 0, true, false},
                                           StartCase{0, 0, true, false},
                                           StartCase{1, 1, false, true},
                                           // Bad stored data: no marker, no text set.
                                           StartCase{7, 7, false, false}));

TEST_F(LanguageTest, SelectingALanguageShowsOnlyItsTextsAndMarker) {
    Build();
    engine.RunFrame();

    selection->SelectLanguage(1);
    EXPECT_EQ(Seen(), Expect(false, true, false, true));
    EXPECT_EQ(Int("language"), 1);

    selection->SelectLanguage(0);
    EXPECT_EQ(Seen(), Expect(true, false, true, false));
    EXPECT_EQ(Int("language"), 0);

    // A number without a language is still accepted and stored; it hides both sets and both
    // markers.
    selection->SelectLanguage(7);
    EXPECT_EQ(Seen(), Expect(false, false, false, false));
    EXPECT_EQ(Int("language"), 7);

    // The scene's component changes the same texts and key without help from the page. It starts
    // here from the state that 7 left, with nothing shown.
    loader->SelectLanguage(1);
    EXPECT_EQ(Shown(en), (std::vector<bool>{true, true}));
    EXPECT_EQ(Shown(rus), (std::vector<bool>{false, false}));
    EXPECT_EQ(Int("language"), 1);
}

TEST_F(LanguageTest, StoredVolumeReachesTheOutputThroughTheSlider) {
    engine.prefs().SetFloat("AudioSlider", 0.25f);
    Build();
    engine.RunFrame();

    EXPECT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(engine.audio().masterVolume(), 0.25f);

    // One move of the slider has to reach both the output and the store, since the listener does
    // both.
    slider->SetValue(0.75f);
    EXPECT_EQ(engine.audio().masterVolume(), 0.75f);
    EXPECT_EQ(engine.prefs().GetFloat("AudioSlider"), 0.75f);
}

TEST_F(LanguageTest, FirstStartKeepsFullVolumeWithoutStoringIt) {
    Build();
    engine.RunFrame();
    EXPECT_EQ(engine.audio().masterVolume(), 1.0f);
    // The slider already held the default, so nothing changed and nothing was stored.
    EXPECT_FALSE(engine.prefs().HasKey("AudioSlider"));
}

TEST_F(LanguageTest, SetFalseHidesTheTarget) {
    Build();
    engine.RunFrame();
    // The start showed this marker for language 0, so the check below sees a real change.
    selection->SetFalse(marker0);
    EXPECT_FALSE(marker0->activeSelf());
}

} // namespace
} // namespace game::test
