#pragma once

#include <string>

namespace engine {

/// A sound asset as the engine layer sees it: its name and, when known, its length.
struct AudioClip {
    std::string name;
    /// Length in seconds at pitch 1; 0 when unknown (such a clip plays until stopped).
    float length = 0.0f;

    bool operator==(const AudioClip&) const = default;
};

} // namespace engine
