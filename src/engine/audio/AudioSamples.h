#pragma once

#include <vector>

namespace engine {

/// The sound of a clip: mono samples in [-1, 1] at `kSampleRate`.
struct AudioSamples {
    static constexpr int kSampleRate = 48000;

    std::vector<float> mono;

    float seconds() const { return static_cast<float>(mono.size()) / kSampleRate; }
};

} // namespace engine
