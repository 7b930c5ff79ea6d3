/*
 * Tracks the playback of one clip as numbers and makes no sound itself. The position is
 * `position_` plus the game time since `startedAt_` times the absolute pitch, so nothing has to
 * run each frame; pausing, resuming and a pitch change fold or restart that sum. `isPlaying`,
 * `time` and `EffectiveVolume` are worked out from it on demand, and the counters let a reader
 * notice a new `Play` or one-shot by comparing them with the values it last saw.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {

void AudioSource::SetClip(AudioClip clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::ClearClip() {
    Stop();
    clip_.reset();
}

bool AudioSource::CanPlay(const char* what) {
    if (!isActiveAndEnabled()) {
        log().Warning(std::string(what) + ": cannot play a disabled audio source on '" +
                      gameObject().name() + "'");
        return false;
    }
    return true;
}

double AudioSource::Now() const {
    return gameObject().engine().time().preciseTime();
}

double AudioSource::Position() const {
    if (!playing_ || paused_) {
        return position_;
    }
    return position_ + (Now() - startedAt_) * static_cast<double>(std::fabs(pitch_));
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !clip_) {
        return;
    }
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    startedAt_ = Now();
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

void AudioSource::Pause() {
    if (playing_ && !paused_) {
        // Folded before `paused_` is set: for a paused source `Position` returns the bare
        // `position_`, and the time since `startedAt_` would be lost.
        position_ = Position();
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (playing_ && paused_) {
        paused_ = false;
        startedAt_ = Now();
    }
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    ++oneShotCount_;
    lastOneShot_ = OneShot{clip, volumeScale};
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) {
        return false;
    }
    const float length = clip_ ? clip_->length : 0.0f;
    return loop_ || length <= 0.0f || Position() < static_cast<double>(length);
}

float AudioSource::time() const {
    if (!playing_) {
        return 0.0f;
    }
    const double position = Position();
    const double length = clip_ ? static_cast<double>(clip_->length) : 0.0;
    if (length <= 0.0) {
        return static_cast<float>(position);
    }
    // At position 7 in a clip of 3 seconds a looping source reports 1, any other 3.
    return static_cast<float>(loop_ ? std::fmod(position, length) : std::min(position, length));
}

void AudioSource::SetVolume(float volume) {
    if (std::isfinite(volume)) {
        volume_ = Mathf::Clamp01(volume);
    }
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        return;
    }
    // Fold the time played so far at the old speed before the new one applies.
    position_ = Position();
    // Restarting the clock keeps the folded time from counting twice: 3 s at pitch 1, then 2 s at
    // pitch 2, give 3 + 2 * 2 = 7.
    if (playing_ && !paused_) {
        startedAt_ = Now();
    }
    pitch_ = Mathf::Clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float blend) {
    if (std::isfinite(blend)) {
        spatialBlend_ = Mathf::Clamp01(blend);
    }
}

float AudioSource::EffectiveVolume() const {
    if (mute_ || !isPlaying() || !AudioListener::AnyListening(gameObject().engine())) {
        return 0.0f;
    }
    return volume_ * gameObject().engine().audio().masterVolume();
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
