#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace engine {

class Log;

/// The scene's sources played through OpenAL Soft: positional sources (distance roll-off scaled
/// by the spatial blend, Doppler from how far they moved in the frame), the listener on the
/// main camera (on the enabled listener's object when there is no camera), pitch, volume and
/// looping per source, and one-shots on voices of their own. While the time scale is 0 every
/// voice holds. At most `kMaxVoices` are heard at once: the quietest and farthest give way.
///
/// It plays on the default sound device, or mixes into a sink as the frames pass (OpenAL Soft's
/// loopback device), which needs no sound device and follows game frames, not the clock.
class OpenAlOutput final : public AudioOutput {
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kMaxOneShots = 8;
    static constexpr int kSampleRate = 48000;
    /// Interleaved stereo 16-bit frames, left first.
    using Sink = std::function<void(std::span<const std::int16_t> stereo)>;

    /// The default sound device; null, with one line in the log, when there is none or it
    /// fails, and the game stays silent.
    static std::unique_ptr<OpenAlOutput> OpenDevice(Log& log);
    /// A mix of `kSampleRate` stereo frames handed to `sink` at the end of every frame, as many
    /// as the frame lasted; null, with one line in the log, when OpenAL cannot mix one.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(Log& log, Sink sink);

    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void Attach(Engine& engine) override;
    void EndFrame(Engine& engine, float unscaledSeconds) override;

    /// Voices sounding now, one-shots included.
    int voiceCount() const;

private:
    struct State;
    explicit OpenAlOutput(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace engine
