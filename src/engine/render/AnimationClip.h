#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {

/// Keyframed local poses of the parts of a model, each part named by its path under the
/// animated object ("Body/Head").
///
/// A part's pose between two keys is interpolated (positions linearly, rotations along the
/// shorter arc); before the first key it holds the first, after the last the last. A looping
/// clip wraps its time by its length; its last key should match its first for a seamless loop.
struct AnimationClip {
    struct Key {
        float time = 0.0f; ///< seconds from the start of the clip
        Vector3 position;
        Quaternion rotation = Quaternion::Identity;
    };
    struct Track {
        std::string path;
        std::vector<Key> keys; ///< in time order
    };

    std::string name;
    /// Seconds of one play-through (more than 0).
    float length = 1.0f;
    bool loop = true;
    std::vector<Track> tracks;

    /// The clip's own time at `seconds` since it began: wrapped for a loop, held at the end
    /// otherwise.
    float LocalTime(float seconds) const;
    /// The pose of `track` at the clip time `t`; the track must have a key.
    static Key Sample(const Track& track, float t);
};

} // namespace engine
