/*
 * Drives the graphics page through its start-up and its buttons, and checks that four places
 * agree: the engine's quality settings, the WheelSkid values, the stored preferences and the
 * highlight objects. A test sets the preferences it needs, calls Build, and runs a frame so that
 * the page starts; later clicks go through Press, one frame each. The ambient toggle is followed
 * further, through AmbientSoundChanged and the end of the frame, to the source held by
 * SettingsLoaderMY.
 */
#include "game/lobby/Settings.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Toggle.h"
#include "game/effects/WheelSkid.h"
#include "game/lobby/LobbyFixture.h"
#include "game/lobby/SettingsLoaderMY.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace game::test {
namespace {

using Highlights = std::vector<bool>;

/// The graphics page with four quality and four antialiasing highlights, and the scene's
/// ambient sound.
class SettingsTest : public LobbyTest {
protected:
    // Nothing here runs a frame, so a test can still change the page between this call and its
    // first RunFrame. With `withLoader` false, `sound` stays null and must not be used.
    void Build(bool withLoader = true) {
        engine::GameObject* page = engine.CreateObject("Graphics");
        toggle =
            engine.CreateObject("AmbientSound", &page->transform())->AddComponent<engine::Toggle>();
        settings = page->AddComponent<Settings>();
        settings->block1ze2 = Markers("Quality", 4);
        settings->block1ze3 = Markers("Msaa", 4);
        settings->AmbientSound = toggle;
        // Stands in for the scene's wiring: every change of the toggle, also one made by SetIsOn,
        // reaches the page through this listener.
        toggle->onValueChanged.AddListener([this](bool) { settings->AmbientSoundChanged(); });
        if (withLoader) {
            engine::GameObject* ambience = engine.CreateObject("Ambience");
            sound = ambience->AddComponent<engine::AudioSource>();
            sound->SetPlayOnAwake(false);
            sound->SetLoop(true);
            sound->SetClip({"Ambient", 0.0f});
            ambience->AddComponent<SettingsLoaderMY>()->AmbiantSound = sound;
        }
    }

    // Queues the click so that it runs inside a frame, as real input does. The frame has ended
    // when this returns, so work the click put off to the end of the frame is already visible to
    // the checks.
    void Press(std::function<void()> click) {
        engine.QueueInput(std::move(click));
        engine.RunFrame();
    }

    Settings* settings = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::AudioSource* sound = nullptr;
};

TEST_F(SettingsTest, FirstStartAppliesAndStoresTheDefaults) {
    // These starting values all differ from the expected defaults, so each check below passes only
    // if the start-up really wrote the value.
    engine.quality().SetLevel(0);
    engine.quality().SetAntiAliasing(1);
    WheelSkid::s_density(engine) = 0.0f;
    WheelSkid::s_skidmarks(engine) = false;
    Build();
    engine.RunFrame();

    EXPECT_EQ(engine.quality().level(), 3);
    EXPECT_EQ(engine.quality().antiAliasing(), 4);
    EXPECT_EQ(WheelSkid::s_density(engine), 1.0f);
    EXPECT_TRUE(WheelSkid::s_skidmarks(engine));
    EXPECT_EQ(Int("QualityMY"), 3);
    // The stored number is the index of the choice, not the sample count: choice 2 gives 4
    // samples, and choice 3 in the next test gives 8.
    EXPECT_EQ(Int("MsaaMY"), 2);
    EXPECT_EQ(Shown(settings->block1ze2), (Highlights{false, false, false, true}));
    EXPECT_EQ(Shown(settings->block1ze3), (Highlights{false, false, true, false}));
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

TEST_F(SettingsTest, StartAppliesTheStoredChoices) {
    engine.prefs().SetInt("QualityMY", 1);
    engine.prefs().SetInt("MsaaMY", 3);
    Build();
    engine.RunFrame();

    EXPECT_EQ(engine.quality().level(), 1);
    EXPECT_EQ(engine.quality().antiAliasing(), 8);
    EXPECT_EQ(WheelSkid::s_density(engine), 0.3f);
    EXPECT_EQ(Shown(settings->block1ze2), (Highlights{false, true, false, false}));
    EXPECT_EQ(Shown(settings->block1ze3), (Highlights{false, false, false, true}));
}

TEST_F(SettingsTest, QualityButtonsMoveTheHighlightAndKeepTheAntialiasingChoice) {
    Build();
    engine.RunFrame();
    // Antialiasing is chosen first on purpose: the quality change that follows must leave the 8
    // samples as they are.
    Press([&] { settings->UpdateGraphicsAntialiasing(3); });
    Press([&] { settings->UpdateGraphicsTextures(0); });

    EXPECT_EQ(engine.quality().level(), 0);
    EXPECT_EQ(engine.quality().antiAliasing(), 8);
    EXPECT_EQ(WheelSkid::s_density(engine), 0.0f);
    EXPECT_FALSE(WheelSkid::s_skidmarks(engine));
    EXPECT_EQ(Int("QualityMY"), 0);
    EXPECT_EQ(Int("MsaaMY"), 3);
    EXPECT_EQ(Shown(settings->block1ze2), (Highlights{true, false, false, false}));
    EXPECT_EQ(Shown(settings->block1ze3), (Highlights{false, false, false, true}));
}

// A stored "QualityMY" of 99 (data from outside): the quality step applies what it can, the
// highlight step hides every quality highlight and stops at the missing entry 99, which also
// ends the start-up before the antialiasing highlight.
TEST_F(SettingsTest, StoredQualityOutOfRangeStopsAtTheMissingHighlight) {
    engine.prefs().SetInt("QualityMY", 99);
    // Level 2 is neither the default 3 nor the stored 99, so finding 2 afterwards shows that the
    // out-of-range value left the level alone.
    engine.quality().SetLevel(2);
    Build();
    settings->block1ze2[1]->SetActive(true); // shown by the scene: hidden by the failed step
    engine.RunFrame();

    EXPECT_TRUE(LoggedError("Quality highlights (block1ze2) has no entry 99 (it has 4)"));
    EXPECT_EQ(engine.quality().level(), 2);
    EXPECT_EQ(engine.quality().antiAliasing(), 4);
    EXPECT_EQ(WheelSkid::s_density(engine), 1.0f);
    EXPECT_TRUE(WheelSkid::s_skidmarks(engine));
    EXPECT_EQ(Int("QualityMY"), 99);
    EXPECT_EQ(Int("MsaaMY"), 2);
    EXPECT_EQ(Shown(settings->block1ze2), (Highlights{false, false, false, false}));
    EXPECT_EQ(Shown(settings->block1ze3), (Highlights{false, false, false, false}));

    // The page still works: a valid choice repairs both the level and the stored value.
    Press([&] { settings->UpdateGraphicsTextures(2); });
    EXPECT_EQ(Int("QualityMY"), 2);
    EXPECT_EQ(Shown(settings->block1ze2), (Highlights{false, false, true, false}));
}

TEST_F(SettingsTest, StoredAntialiasingOutOfRangeStopsAtTheMissingHighlight) {
    engine.prefs().SetInt("MsaaMY", 7);
    Build();
    engine.RunFrame();

    EXPECT_TRUE(LoggedError("Antialiasing highlights (block1ze3) has no entry 7 (it has 4)"));
    // A choice of 7 still yields 8 samples, the same as choice 3, while the stored 7 is kept as it
    // was.
    EXPECT_EQ(engine.quality().antiAliasing(), 8);
    EXPECT_EQ(Int("MsaaMY"), 7);
    // The quality highlight is already in place because that step comes before the antialiasing
    // step that fails.
    EXPECT_EQ(Shown(settings->block1ze2), (Highlights{false, false, false, true}));
    EXPECT_EQ(Shown(settings->block1ze3), (Highlights{false, false, false, false}));
}

TEST_F(SettingsTest, WithoutHighlightsAnyChoiceIsApplied) {
    Build();
    // Cleared before the first frame, so the start-up itself already runs with empty lists. An
    // empty list skips the highlight step, where a list of four would stop at the missing entry.
    settings->block1ze2.clear();
    settings->block1ze3.clear();
    engine.RunFrame();
    Press([&] { settings->UpdateGraphicsTextures(99); });
    Press([&] { settings->UpdateGraphicsAntialiasing(9); });

    EXPECT_EQ(Int("QualityMY"), 99);
    EXPECT_EQ(Int("MsaaMY"), 9);
    EXPECT_EQ(engine.quality().antiAliasing(), 8);
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

/// Notes, after every frame step, whether "AmbientSound" has been written yet.
class KeyWatch : public engine::Component {
public:
    std::optional<int> seen;
    // LateUpdate comes before the end of the frame, so a value written there is seen only one
    // frame later.
    void LateUpdate() override {
        if (engine().prefs().HasKey("AmbientSound")) {
            seen = engine().prefs().GetInt("AmbientSound");
        }
    }
};

TEST_F(SettingsTest, AmbientToggleAppliesAtTheEndOfTheFrame) {
    Build();
    auto* watch = engine.CreateObject("Watch")->AddComponent<KeyWatch>();
    engine.RunFrame();
    // Nothing is stored yet, so the source has to be silent here, or the check after the first
    // press would prove nothing.
    ASSERT_FALSE(sound->isPlaying());

    Press([&] { toggle->SetIsOn(true); });
    EXPECT_FALSE(watch->seen) << "written before the end of the frame";
    EXPECT_EQ(Int("AmbientSound"), 3);
    EXPECT_TRUE(sound->isPlaying());

    Press([&] { toggle->SetIsOn(false); });
    // During this second press LateUpdate still read the 3 of the first press; the 0 was written
    // after it, at the end of the frame.
    EXPECT_EQ(watch->seen, 3);
    EXPECT_EQ(Int("AmbientSound"), 0);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SettingsTest, AmbientToggleReadsTheStateTheFrameEndsWith) {
    Build();
    engine.RunFrame();
    // Two changes in one frame: one routine per change, each reading the final state.
    Press([&] {
        toggle->SetIsOn(true);
        toggle->SetIsOn(false);
    });
    EXPECT_EQ(Int("AmbientSound"), 0);
    EXPECT_FALSE(sound->isPlaying());
    // Zero plays, not one play followed by a stop: even the routine started by the first change
    // read the toggle as off.
    EXPECT_EQ(sound->playCount(), 0);
}

TEST_F(SettingsTest, AmbientToggleWithoutLoaderStoresThenStopsWithAnError) {
    Build(false);
    engine.RunFrame();
    Press([&] { toggle->SetIsOn(true); });

    // The value is stored before the loader is looked for, so the choice survives the error.
    EXPECT_EQ(Int("AmbientSound"), 3);
    EXPECT_TRUE(LoggedError("the scene has no SettingsLoaderMY"));
}

} // namespace
} // namespace game::test
