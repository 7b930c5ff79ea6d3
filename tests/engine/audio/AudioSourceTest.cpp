/*
 * Drives an audio source through an engine that has no sound output set, and checks the state it
 * keeps: playing or not, counts of plays and one-shots, the last one-shot and the effective
 * volume. The fixture builds one object with one source, and the tests move time on with RunFor,
 * so clip ends follow from simulated frames and not from sound heard. Refused plays are checked
 * through the engine's log.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        object_ = engine_.CreateObject("Speaker");
        source_ = object_->AddComponent<AudioSource>();
        // Turned off so that a test's source starts by an explicit Play; the hidden-object test
        // turns it on again.
        source_->SetPlayOnAwake(false);
    }

    Engine engine_{{.echoLog = false}};
    GameObject* object_ = nullptr;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioSourceTest, OneShotsAreCountedAndTheLastIsKept) {
    source_->PlayOneShot({"coin", 0.2f});
    source_->PlayOneShot({"crash", 1.5f}, 0.5f);
    EXPECT_EQ(source_->oneShotCount(), 2);
    ASSERT_TRUE(source_->lastOneShot().has_value());
    EXPECT_EQ(source_->lastOneShot()->clip.name, "crash");
    EXPECT_FLOAT_EQ(source_->lastOneShot()->volumeScale, 0.5f);
    EXPECT_FALSE(source_->isPlaying()) << "one-shots leave the main clip alone";

    // The third one-shot must leave the count at 2 and log a warning, as a disabled source refuses
    // it.
    source_->SetEnabled(false);
    source_->PlayOneShot({"alarm", 1.0f});
    EXPECT_EQ(source_->oneShotCount(), 2);
    EXPECT_TRUE(engine_.log().Contains("disabled audio source", LogLevel::Warning));
}

TEST_F(AudioSourceTest, NonLoopingClipStopsPlayingAfterItsLengthInGameTime) {
    source_->SetClip({"finish", 0.5f});
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    engine_.RunFor(0.4f);
    EXPECT_TRUE(source_->isPlaying());

    engine_.time().SetTimeScale(0.0f); // a paused game holds the clip
    engine_.RunFor(1.0f);
    EXPECT_TRUE(source_->isPlaying());
    engine_.time().SetTimeScale(1.0f);

    source_->Pause();
    engine_.RunFor(1.0f);
    EXPECT_FALSE(source_->isPlaying());
    source_->UnPause();
    EXPECT_TRUE(source_->isPlaying());
    // The clip has used 0.4 s of its 0.5 s; neither the second at time scale 0 nor the paused one
    // counts. Another 0.15 s brings it to 0.55 s and past the end. UnPause resumes the same play,
    // so the play count stays 1.
    engine_.RunFor(0.15f);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->playCount(), 1);
}

TEST_F(AudioSourceTest, LoopingAndUnknownLengthPlayUntilStopped) {
    source_->SetClip({"engine", 0.5f});
    source_->SetLoop(true);
    source_->Play();
    engine_.RunFor(2.0f);
    EXPECT_TRUE(source_->isPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());

    source_->SetLoop(false);
    // A length of 0 means unknown, so even without looping there is no end to reach.
    source_->SetClip({"ambient", 0.0f});
    source_->Play();
    engine_.RunFor(2.0f);
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, NoClipOrHiddenObjectPlaysNothingAndPlayOnAwakeRestarts) {
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(source_->playCount(), 0);

    source_->SetClip({"alarm", 3.0f});
    source_->SetPlayOnAwake(true);
    source_->Play();
    object_->SetActive(false);
    EXPECT_FALSE(source_->isPlaying()) << "hiding the object stops the source";
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(engine_.log().Contains("disabled audio source", LogLevel::Warning));

    object_->SetActive(true);
    EXPECT_TRUE(source_->isPlaying()) << "play on awake starts it when enabled again";
    // The Play before hiding and the restart on showing make 2; the refused Play between them is
    // not counted.
    EXPECT_EQ(source_->playCount(), 2);
}

TEST_F(AudioSourceTest, EffectiveVolumeNeedsAListenerAndFollowsTheMasterVolume) {
    source_->SetClip({"music", 0.0f});
    source_->SetVolume(0.8f);
    source_->Play();
    EXPECT_FLOAT_EQ(source_->EffectiveVolume(), 0.0f) << "no listener";

    auto* listener = engine_.CreateObject("Camera")->AddComponent<AudioListener>();
    engine_.audio().SetMasterVolume(0.5f);
    // Source volume times master volume: 0.8 * 0.5 = 0.4. No frame runs in this test, so each
    // reading must follow the setters at once.
    EXPECT_FLOAT_EQ(source_->EffectiveVolume(), 0.4f);
    source_->SetMute(true);
    EXPECT_FLOAT_EQ(source_->EffectiveVolume(), 0.0f);
    source_->SetMute(false);
    listener->SetEnabled(false);
    EXPECT_FLOAT_EQ(source_->EffectiveVolume(), 0.0f);
    EXPECT_TRUE(source_->isPlaying()) << "silencing the listener keeps the playback state";
}

} // namespace
} // namespace engine
