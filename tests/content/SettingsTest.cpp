// The lobby's settings pages, played through the playtest driver the way a player uses them.

#include "content/LobbyPlayFixture.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Slider.h"
#include "game/effects/WheelSkid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace {

/// The lobby with its settings pages. The tyre-slip switches are process-wide: each test leaves
/// them as every other test expects them.
class SettingsPlaytest : public content::test::LobbyPlay {
protected:
    void SetUp() override {
        LobbyPlay::SetUp();
        // No saved keys are passed, so a test begins as a first start: the language prompt is up
        // and the defaults come from the game. A test that needs a bad key sets it in its script
        // and loads scene 0 again.
        Launch();
    }

    // Throws instead of returning null, so a caller can use the reference at once and a wrong path
    // ends the test with that path in the message. The reference belongs to the scene now open:
    // look the component up again after a load, as the ambience checks do.
    template <class T>
    T& Find(std::string_view path) {
        engine::GameObject* object = engine().FindByPath(path);
        // Null here means either no object at the path or an object without a T; both end in the
        // throw below.
        T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
        if (component == nullptr) {
            throw std::runtime_error("no such component at " + std::string(path));
        }
        return *component;
    }
};

TEST_F(SettingsPlaytest, FirstStartAppliesAndShowsTheDefaults) {
    Play(R"tour(
expect pref QualityMY = 3
expect pref MsaaMY = 2
expect pref language = 0
expect pref ControllType = 0
expect pref GasType = 0
expect pref AmbientSound = absent
expect active Canvas/Pages/Settings false
press Canvas/Menu/Settings
expect active Canvas/Pages/Settings/Panels/Graphics/Quality3/Selected true
expect active Canvas/Pages/Settings/Panels/Graphics/Quality2/Selected false
expect active Canvas/Pages/Settings/Panels/Graphics/Msaa2/Selected true
expect active Canvas/Pages/Settings/Panels/Graphics/Msaa3/Selected false
expect active Canvas/Pages/Settings/Panels/Language/Russian/Selected true
expect active Canvas/Pages/Settings/Panels/Language/English/Selected false
expect active Canvas/Pages/Settings/Panels/Controls/Wheel/Selected true
expect active Canvas/Pages/Settings/Panels/Controls/Throttle0/Selected true
expect active Canvas/Pages/Settings/Panels/Graphics/QualityCaption/RU true
expect active Canvas/Pages/Settings/Panels/Graphics/QualityCaption/EN false
expect log "Render pipeline: quality level 3, MSAA 4x"
# The debug switch stays hidden, so the log above is kept.
expect active Canvas/Settings/Developer/DebugSwitch false
press Canvas/Pages/Settings/Panels/Graphics/Close
expect active Canvas/Pages/Settings false
)tour");
    EXPECT_EQ(engine().quality().level(), 3);
    // MsaaMY holds a step, not a sample count: the stored 2 gives 4 samples here, and a stored 3
    // gives 8 in the next test.
    EXPECT_EQ(engine().quality().antiAliasing(), 4);
    EXPECT_EQ(engine().quality().targetFrameRate(), 60);
    EXPECT_EQ(game::WheelSkid::s_density(engine()), 1.0f);
    EXPECT_TRUE(game::WheelSkid::s_skidmarks(engine()));
    EXPECT_TRUE(engine().log().Enabled());
    EXPECT_FALSE(engine().log().Contains("", engine::LogLevel::Error));
}

// Antialiasing is chosen before quality, so a quality button that also reset the antialiasing
// would be caught: after Quality0 the level is 0, while Msaa3 stays lit and the samples stay at 8.
TEST_F(SettingsPlaytest, QualityAndAntialiasingButtons) {
    Play(R"tour(
press Canvas/Menu/Settings
press Canvas/Pages/Settings/Panels/Graphics/Msaa3
expect pref MsaaMY = 3
press Canvas/Pages/Settings/Panels/Graphics/Quality0
expect pref QualityMY = 0
expect active Canvas/Pages/Settings/Panels/Graphics/Quality0/Selected true
expect active Canvas/Pages/Settings/Panels/Graphics/Quality3/Selected false
expect active Canvas/Pages/Settings/Panels/Graphics/Msaa3/Selected true
)tour");
    EXPECT_EQ(engine().quality().level(), 0);
    EXPECT_EQ(engine().quality().antiAliasing(), 8);
    EXPECT_EQ(game::WheelSkid::s_density(engine()), 0.0f);
    EXPECT_FALSE(game::WheelSkid::s_skidmarks(engine()));

    // The stored choices come back with the next lobby.
    Play(R"tour(
load 0
press Canvas/Menu/Settings
expect active Canvas/Pages/Settings/Panels/Graphics/Quality0/Selected true
expect active Canvas/Pages/Settings/Panels/Graphics/Msaa3/Selected true
press Canvas/Pages/Settings/Panels/Graphics/Quality1
)tour");
    EXPECT_EQ(engine().quality().antiAliasing(), 8);
    // The slip values follow the quality level: density 0 with marks off at level 0, 0.3 with
    // marks on at level 1, and 1 with marks on at level 3. Leaving level 0 therefore has to switch
    // the marks back on.
    EXPECT_EQ(game::WheelSkid::s_density(engine()), 0.3f);
    EXPECT_TRUE(game::WheelSkid::s_skidmarks(engine()));
}

// A caption is a pair of objects, RU and EN, and the language decides which one is active. The
// press has to switch the menu and the page at once; the load then shows that a newly built lobby
// takes the language from the key.
TEST_F(SettingsPlaytest, EnglishCarriesIntoTheNextScene) {
    Play(R"tour(
press Canvas/Menu/Settings
press Canvas/Pages/Settings/Panels/Language/English
expect pref language = 1
expect active Canvas/Pages/Settings/Panels/Language/English/Selected true
expect active Canvas/Pages/Settings/Panels/Language/Russian/Selected false
expect active Canvas/Menu/Settings/Caption/EN true
expect active Canvas/Menu/Settings/Caption/RU false
expect active Canvas/Pages/Settings/Panels/Graphics/QualityCaption/EN true
expect active Canvas/Pages/Settings/Panels/Graphics/QualityCaption/RU false
load 0
expect active Canvas/Menu/Settings/Caption/EN true
expect active Canvas/Menu/Settings/Caption/RU false
press Canvas/Menu/Settings
expect active Canvas/Pages/Settings/Panels/Language/English/Selected true
expect active Canvas/Pages/Settings/Panels/Controls/Tilt/Caption/EN true
press Canvas/Pages/Settings/Panels/Language/Russian
expect pref language = 0
expect active Canvas/Menu/Settings/Caption/RU true
expect active Canvas/Menu/Settings/Caption/EN false
)tour");
}

// The prompt writes the same key as the settings page, so the English button there is lit without
// having been pressed.
TEST_F(SettingsPlaytest, FirstRunPromptChoosesTheLanguage) {
    Play(R"tour(
expect active Canvas/LanguagePrompt true
press Canvas/LanguagePrompt/English
expect active Canvas/LanguagePrompt false
expect pref language = 1
expect active Canvas/Menu/Play/Caption/EN true
expect active Canvas/Menu/Play/Caption/RU false
press Canvas/Menu/Settings
expect active Canvas/Pages/Settings/Panels/Language/English/Selected true
)tour");
}

TEST_F(SettingsPlaytest, VolumeSliderSetsAndKeepsTheMasterVolume) {
    Play(R"tour(
press Canvas/Menu/Settings
slide Canvas/Pages/Settings/Panels/Language/Volume 0.4
expect pref AudioSlider = 0.4
)tour");
    // Equality without a tolerance holds only while 0.4 reaches the master volume unchanged; any
    // rescaling on the way could miss it by a rounding step.
    EXPECT_EQ(engine().audio().masterVolume(), 0.4f);

    Play("load 0\n");
    EXPECT_EQ(Find<engine::Slider>("Canvas/Pages/Settings/Panels/Language/Volume").value(), 0.4f);
    // Read again after the load, because a new slider that opened at some other value could have
    // overwritten the volume.
    EXPECT_EQ(engine().audio().masterVolume(), 0.4f);
}

TEST_F(SettingsPlaytest, AmbientSoundToggle) {
    // The key holds 3 for on and 0 for off, not 1 and 0.
    Play(R"tour(
press Canvas/Menu/Settings
toggle Canvas/Pages/Settings/Panels/Graphics/AmbientSound on
expect pref AmbientSound = 3
)tour");
    EXPECT_TRUE(Find<engine::AudioSource>("Ambience").isPlaying());

    // The next lobby plays it from the start, while the switch opens off: it is never set from
    // the stored value.
    Play("load 0\n");
    EXPECT_TRUE(Find<engine::AudioSource>("Ambience").isPlaying());
    // The sound plays while the switch shows off, so the script turns it on first; asking for off
    // straight away would ask for the state it already shows.
    Play(R"tour(
press Canvas/Menu/Settings
toggle Canvas/Pages/Settings/Panels/Graphics/AmbientSound on
toggle Canvas/Pages/Settings/Panels/Graphics/AmbientSound off
expect pref AmbientSound = 0
)tour");
    EXPECT_FALSE(Find<engine::AudioSource>("Ambience").isPlaying());
}

// Both picks differ from the first-start value of 0, so the highlights after the load have to come
// from the stored keys. The two groups are separate: choosing a throttle style leaves the control
// scheme as it was.
TEST_F(SettingsPlaytest, ControlSchemeAndThrottleStyle) {
    Play(R"tour(
press Canvas/Menu/Settings
press Canvas/Pages/Settings/Panels/Controls/Buttons
expect pref ControllType = 1
expect active Canvas/Pages/Settings/Panels/Controls/Buttons/Selected true
expect active Canvas/Pages/Settings/Panels/Controls/Wheel/Selected false
expect active Canvas/Pages/Settings/Panels/Controls/Tilt/Selected false
press Canvas/Pages/Settings/Panels/Controls/Throttle1
expect pref GasType = 1
expect active Canvas/Pages/Settings/Panels/Controls/Throttle1/Selected true
expect active Canvas/Pages/Settings/Panels/Controls/Throttle0/Selected false
load 0
press Canvas/Menu/Settings
expect active Canvas/Pages/Settings/Panels/Controls/Buttons/Selected true
expect active Canvas/Pages/Settings/Panels/Controls/Throttle1/Selected true
)tour");
}

// Saved keys from outside the game: the lobby still opens and works.
TEST_F(SettingsPlaytest, BadStoredSettingsStopOnlyTheStepThatNeedsThem) {
    // The load is needed because the lobby applies the keys as it opens. The highlight list has 4
    // entries, 0 to 3, so 99 lights none and stays in the store as it is. Language 7 matches
    // neither 0 nor 1, which leaves both captions of a pair hidden.
    Play(R"tour(
set-pref QualityMY int 99
set-pref language int 7
load 0
expect pref QualityMY = 99
expect pref MsaaMY = 2
expect log "Quality highlights (block1ze2) has no entry 99 (it has 4)"
expect active Canvas/Menu/Settings/Caption/RU false
expect active Canvas/Menu/Settings/Caption/EN false
press Canvas/Menu/Settings
expect active Canvas/Pages/Settings/Panels/Graphics/Quality3/Selected false
expect active Canvas/Pages/Settings/Panels/Language/Russian/Selected false
expect active Canvas/Pages/Settings/Panels/Language/English/Selected false
# Choosing again repairs both.
press Canvas/Pages/Settings/Panels/Graphics/Quality2
expect pref QualityMY = 2
expect active Canvas/Pages/Settings/Panels/Graphics/Quality2/Selected true
press Canvas/Pages/Settings/Panels/Language/English
expect active Canvas/Menu/Settings/Caption/EN true
)tour");
    EXPECT_EQ(engine().quality().level(), 2);
    // The 4 samples come from MsaaMY, still 2: the bad quality key did not disturb it.
    EXPECT_EQ(engine().quality().antiAliasing(), 4);
}

TEST_F(SettingsPlaytest, StoredAntialiasingOutOfRange) {
    Play(R"tour(
set-pref MsaaMY int 7
load 0
expect pref MsaaMY = 7
expect log "Antialiasing highlights (block1ze3) has no entry 7 (it has 4)"
press Canvas/Menu/Settings
expect active Canvas/Pages/Settings/Panels/Graphics/Quality3/Selected true
expect active Canvas/Pages/Settings/Panels/Graphics/Msaa3/Selected false
)tour");
    // A stored 7 lights no button, yet the samples end at 8, the same as for step 3; doubling at
    // each step would have given 128. The quality row keeps its highlight, so the bad key affects
    // its own row alone.
    EXPECT_EQ(engine().quality().antiAliasing(), 8);
}

} // namespace
