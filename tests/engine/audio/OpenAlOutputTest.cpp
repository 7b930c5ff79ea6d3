/*
 * Mixes real sound through OpenAL without a device and measures what comes out. Each engine frame
 * makes the output mix into the sink of a recorded sound, and the tests then read loudness, peak
 * or pitch from it. Most follow one pattern: change a source or the engine, run one frame to let
 * the change settle, then record a stretch and compare. The last test is apart: it opens the
 * device itself and watches standard error and the log.
 */
#include "engine/audio/OpenAlOutput.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordedSound.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A mono sine of amplitude 0.5, so its own RMS is about 0.35, well above the 0.05 the tests take
// as audible. With whole hertz and one second it ends on a full cycle, so a looping source repeats
// it without a click.
std::shared_ptr<const AudioSamples> Sine(float hertz, float seconds) {
    std::vector<float> mono(static_cast<std::size_t>(seconds * AudioSamples::kSampleRate));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) /
                                  AudioSamples::kSampleRate);
    }
    return std::make_shared<AudioSamples>(std::move(mono));
}

// A listener at the origin, and the output mixing into `heard`.
class OpenAlOutputTest : public ::testing::Test {
protected:
    // The set-up is here and not in a constructor because ASSERT_NE returns from the function,
    // which a constructor does not allow. The raw pointer is taken before the move, since the
    // engine owns the output afterwards.
    void SetUp() override {
        engine_.CreateObject("Ears")->AddComponent<AudioListener>();
        auto output = OpenAlOutput::OpenLoopback(engine_.log(), heard_.Sink());
        ASSERT_NE(output, nullptr) << "OpenAL Soft mixes without a device";
        output_ = output.get();
        engine_.SetAudioOutput(std::move(output));
    }

    // Gives back a looping source that is set up but silent until Play is called. At a spatial
    // blend of 0 the position should not matter; at 1 distance and motion do.
    AudioSource* Speaker(float hertz, const Vector3& at, float spatialBlend = 0.0f) {
        GameObject* object = engine_.CreateObject("Speaker");
        object->transform().SetPosition(at);
        auto* source = object->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        source->SetSpatialBlend(spatialBlend);
        source->SetClip({"tone", 0.0f, Sine(hertz, 1.0f)});
        return source;
    }

    // The sound of the next `seconds` of frames.
    test::RecordedSound Listen(float seconds) {
        // Clearing first drops the sound of earlier frames. The recording is returned as a copy,
        // so a later Listen leaves results already taken as they were.
        heard_.Clear();
        engine_.RunFor(seconds);
        return heard_;
    }

    Engine engine_{{.echoLog = false}};
    test::RecordedSound heard_;
    OpenAlOutput* output_ = nullptr;
};

TEST_F(OpenAlOutputTest, PlaysWhilePlayingAndHoldsWhilePaused) {
    AudioSource* speaker = Speaker(440.0f, {});
    EXPECT_LT(Listen(0.2f).Rms(), 1e-4) << "nothing before Play";
    speaker->Play();
    const test::RecordedSound playing = Listen(0.5f);
    EXPECT_GT(playing.Rms(), 0.05);
    EXPECT_NEAR(playing.DominantHertz(), 440.0, 15.0);
    EXPECT_LE(playing.Peak(), 1.0);

    engine_.time().SetTimeScale(0.0f);
    // The sound of this frame is thrown away by the Clear in Listen, so the change from loud to
    // silent is not measured as part of the silence.
    engine_.RunFrame();
    EXPECT_LT(Listen(0.3f).Rms(), 1e-4) << "a time scale of 0 silences the scene";
    engine_.time().SetTimeScale(1.0f);
    engine_.RunFrame();
    EXPECT_GT(Listen(0.2f).Rms(), 0.05) << "and the sound comes back with time";

    engine_.FindObjectOfType<AudioListener>()->SetEnabled(false);
    engine_.RunFrame();
    EXPECT_LT(Listen(0.2f).Rms(), 1e-4) << "no listener, nothing heard";
}

TEST_F(OpenAlOutputTest, MasterVolumeScalesTheMixAndHostileValuesStayInRange) {
    Speaker(300.0f, {})->Play();
    engine_.RunFrame();
    const double full = Listen(0.3f).Rms();
    // Must hold before the loop, as each case divides by this level.
    ASSERT_GT(full, 0.05);
    struct Case {
        float volume;
        double expectedShare;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases depend on their order: NaN expects the 0.5 set just before it, and infinity the 0
    // left by -1 and not full volume. A 7 is held to 1.
    for (const Case& c : {Case{0.5f, 0.5}, Case{nan, 0.5}, Case{-1.0f, 0.0}, Case{inf, 0.0},
                          Case{7.0f, 1.0}, Case{0.25f, 0.25}}) {
        engine_.audio().SetMasterVolume(c.volume);
        engine_.RunFrame();
        const test::RecordedSound heard = Listen(0.3f);
        EXPECT_NEAR(heard.Rms() / full, c.expectedShare, 0.05) << "volume " << c.volume;
        EXPECT_LE(heard.Peak(), 1.0);
    }
}

TEST_F(OpenAlOutputTest, PitchAndDopplerShiftTheTone) {
    AudioSource* speaker = Speaker(400.0f, {0.0f, 0.0f, 30.0f}, 1.0f);
    speaker->Play();
    engine_.RunFrame();
    EXPECT_NEAR(Listen(0.3f).DominantHertz(), 400.0, 15.0);
    speaker->SetPitch(1.5f);
    engine_.RunFrame();
    EXPECT_NEAR(Listen(0.3f).DominantHertz(), 600.0, 20.0);

    // Coming closer at 40 m/s: about 343 / (343 - 40) times the pitch.
    speaker->SetPitch(1.0f);
    // Recorded by hand because the source has to move between frames, which Listen cannot do. A
    // step of 40/60 m per frame of 1/60 s takes it from 30 m to about 17.3 m, and the expected
    // tone is 400 * 343.3 / 303.3, about 453 Hz.
    heard_.Clear();
    for (int frame = 0; frame < 20; ++frame) {
        speaker->transform().SetPosition({0.0f, 0.0f, 30.0f - 40.0f * frame / 60.0f});
        engine_.RunFrame();
    }
    EXPECT_NEAR(heard_.DominantHertz(), 400.0 * 343.3 / (343.3 - 40.0), 20.0);
}

TEST_F(OpenAlOutputTest, DistanceAttenuatesAndTheFarthestGiveWayFirst) {
    AudioSource* near = Speaker(500.0f, {0.0f, 0.0f, 4.0f}, 1.0f);
    near->Play();
    engine_.RunFrame();
    const double atFour = Listen(0.3f).Rms();
    // Four times the distance should leave a quarter of the level: 4 / 16 = 0.25.
    near->transform().SetPosition({0.0f, 0.0f, 16.0f});
    engine_.RunFrame();
    EXPECT_NEAR(Listen(0.3f).Rms() / atFour, 0.25, 0.05) << "inverse distance beyond 4 m";
    near->Stop();

    // 40 looping sources, farther and farther: only the nearest 32 sound.
    for (int i = 0; i < 40; ++i) {
        // Distances run from 5 m to 200 m, so the 32 nearest end at 160 m. The tones run from 200
        // to 590 Hz, which leaves 1 kHz free for the source added below.
        Speaker(200.0f + 10.0f * i, {0.0f, 0.0f, 5.0f + 5.0f * i}, 1.0f)->Play();
    }
    engine_.RunFrame();
    EXPECT_EQ(output_->voiceCount(), OpenAlOutput::kMaxVoices);
    // A loud 2D sound (1 kHz) takes the place of a far one.
    AudioSource* loud = Speaker(1000.0f, {0.0f, 0.0f, 500.0f}, 0.0f);
    // It stands at 500 m, farther than all the others, but with a spatial blend of 0 that distance
    // must not count against it.
    loud->Play();
    engine_.RunFrame();
    EXPECT_EQ(output_->voiceCount(), OpenAlOutput::kMaxVoices);
    EXPECT_GT(Listen(0.3f).LevelAt(1000.0), 0.05);
}

TEST_F(OpenAlOutputTest, OneShotsPlayToTheirEndOnce) {
    AudioSource* speaker = Speaker(700.0f, {});
    // The source's own looping clip is never started, so what is heard comes from the one-shot,
    // which must not take over the looping.
    speaker->PlayOneShot({"blip", 0.1f, Sine(700.0f, 0.1f)});
    const test::RecordedSound first = Listen(0.1f);
    EXPECT_GT(first.Rms(), 0.05);
    EXPECT_LT(Listen(0.3f).Rms(), 1e-4) << "a one-shot ends with its samples";
    speaker->transform().SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_LT(Listen(0.2f).Rms(), 1e-4) << "and is not heard again";
}

// Where there is no sound device (as on a build machine), the sound libraries say nothing of
// their own on standard error: what the player sees is the output's one line in the log.
TEST(OpenAlDeviceTest, OpeningTheDeviceWritesNothingToStandardError) {
    Log log;
    log.SetEcho(false);
    ::testing::internal::CaptureStderr();
    std::unique_ptr<OpenAlOutput> output = OpenAlOutput::OpenDevice(log);
    // Closed while standard error is still captured, so the check covers shutting down as well as
    // opening. The test holds with or without a device, as the pointer is not checked.
    output.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_LE(log.Entries().size(), 1u);
}

} // namespace
} // namespace engine
