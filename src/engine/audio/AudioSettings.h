#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// The audio state shared by every source: the master volume of the listener.
class AudioSettings {
public:
    /// Master volume 0..1; values outside are clamped, non-finite ones ignored.
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume) {
        if (std::isfinite(volume)) {
            masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
        }
    }

private:
    float masterVolume_ = 1.0f;
};

} // namespace engine
