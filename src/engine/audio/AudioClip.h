#pragma once

#include "engine/audio/AudioSamples.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

/// A sound asset as the engine layer sees it: its name, when known its length, and the samples
/// the output plays (none: the clip keeps its playback state but makes no sound).
struct AudioClip {
    AudioClip() = default;
    AudioClip(std::string clipName, float seconds,
              std::shared_ptr<const AudioSamples> sound = nullptr)
        : name(std::move(clipName)), length(seconds), samples(std::move(sound)) {}

    std::string name;
    /// Length in seconds at pitch 1; 0 when unknown (such a clip plays until stopped, and the
    /// output loops its samples).
    float length = 0.0f;
    /// Shared between every source that plays the clip; compared by identity.
    std::shared_ptr<const AudioSamples> samples;

    bool operator==(const AudioClip&) const = default;
};

} // namespace engine
