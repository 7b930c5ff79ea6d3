#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

#include <optional>

namespace engine {

/// A sound emitter: one clip played, paused and stopped, plus fire-and-forget one-shots.
///
/// Playback is tracked, not mixed: the window layer's mixer reads this state. A non-looping
/// clip of known length counts as playing until that much game time (scaled, so a paused game
/// holds it) times the pitch has passed; a looping clip or one of unknown length plays until
/// stopped. Disabling the source or hiding its object stops it; with `playOnAwake` it starts
/// again when it is enabled. A source that is disabled or on a hidden object refuses to play
/// with a warning line; a source without a clip plays nothing, silently.
class AudioSource final : public Component {
public:
    /// The last one-shot asked of the source.
    struct OneShot {
        AudioClip clip;
        float volumeScale = 1.0f;
    };

    AudioSource() = default;

    /// The clip `Play` plays; null when none is set.
    const AudioClip* clip() const { return clip_ ? &*clip_ : nullptr; }
    /// Sets the clip; a playing clip is stopped.
    void SetClip(AudioClip clip);
    void ClearClip();

    /// Plays the clip from the start (restarting it when it is playing).
    void Play();
    /// Stops playback and rewinds.
    void Stop();
    /// Holds playback where it is; `UnPause` or `Play` continues or restarts it.
    void Pause();
    void UnPause();
    /// Plays `clip` once over whatever is playing, at `volumeScale` times the volume; it does
    /// not change `isPlaying`. Counted, and kept as `lastOneShot`.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    /// Between `Play` and `Stop`, not paused, and (non-looping, known length) not yet finished.
    bool isPlaying() const;
    /// Playback position in seconds of the clip (0 when stopped).
    float time() const;

    /// 0..1, clamped; non-finite values are refused.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback speed factor, clamped to [-3, 3]; non-finite values are refused.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// 0 = fully 2D (same loudness everywhere), 1 = fully 3D; clamped.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    /// Whether its one-shots are heard while the listener is off or the game paused (the
    /// interface's own sounds, which the pause menu must not silence).
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    /// Play the clip whenever the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// The loudness the mixer uses: volume times the master volume, or 0 while muted, not
    /// playing, or with no listener.
    float EffectiveVolume() const;

    /// How many times `Play` started the clip, and how many one-shots were played.
    int playCount() const { return playCount_; }
    int oneShotCount() const { return oneShotCount_; }
    const std::optional<OneShot>& lastOneShot() const { return lastOneShot_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what);
    double Now() const;
    // Playback position folded up to now, in clip seconds.
    double Position() const;

    std::optional<AudioClip> clip_;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0.0; // game time at which position_ was last folded
    double position_ = 0.0;  // clip seconds played before startedAt_
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::optional<OneShot> lastOneShot_;
};

} // namespace engine
