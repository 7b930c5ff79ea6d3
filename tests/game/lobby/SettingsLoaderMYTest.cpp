/*
 * Checks what SettingsLoaderMY does to a scene's ambient source for each stored "AmbientSound"
 * value. Every case stores its value first, builds a looping source that is already playing,
 * attaches the loader and runs one frame. The tests then compare the source's state, its play
 * count and the target frame rate.
 */
#include "game/lobby/SettingsLoaderMY.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/QualitySettings.h"
#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace game::test {
namespace {

/// A scene's ambient sound, already playing (as a source that plays on awake does), with the
/// "AmbientSound" value of the case stored (none: absent).
class SettingsLoaderMYTest : public LobbyTest,
                             public ::testing::WithParamInterface<std::optional<int>> {
protected:
    void Build(bool sourceEnabled) {
        if (GetParam()) {
            engine.prefs().SetInt("AmbientSound", *GetParam());
        }
        engine::GameObject* ambience = engine.CreateObject("Ambience");
        sound = ambience->AddComponent<engine::AudioSource>();
        sound->SetLoop(true);
        sound->SetClip({"Ambient", 0.0f});
        // This is the single play that the disabled case later finds in playCount().
        sound->Play();
        sound->SetPlayOnAwake(false);
        sound->SetEnabled(sourceEnabled);
        ambience->AddComponent<SettingsLoaderMY>()->AmbiantSound = sound;
        engine.RunFrame();
    }

    engine::AudioSource* sound = nullptr;
};

TEST_P(SettingsLoaderMYTest, PlaysTheEnabledAmbientSoundOnlyForThree) {
    Build(true);
    // For the absent value the parameter is an empty optional, which compares unequal to 3, so
    // silence is expected there too.
    EXPECT_EQ(sound->isPlaying(), GetParam() == 3);
    EXPECT_EQ(engine.quality().targetFrameRate(), 60);
}

TEST_P(SettingsLoaderMYTest, LeavesADisabledSourceAlone) {
    Build(false);
    // Still 1, so the loader did not try to start the disabled source a second time.
    EXPECT_EQ(sound->playCount(), 1);
    EXPECT_EQ(engine.quality().targetFrameRate(), 60);
    EXPECT_FALSE(engine.log().Contains("cannot play"));
}

INSTANTIATE_TEST_SUITE_P(AmbientSoundValues, SettingsLoaderMYTest,
                         ::testing::Values(std::optional<int>(3), std::optional<int>(0),
                                           std::optional<int>(1), std::optional<int>()));

} // namespace
} // namespace game::test
