/*
 * Maps elapsed seconds to clip time and, given a clip time, blends the two keys of a track around
 * it.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationClip::LocalTime(float seconds) const {
    // Negated so that a NaN length also ends here.
    if (!(length > 0.0f) || !std::isfinite(seconds)) {
        return 0.0f;
    }
    if (loop) {
        // Rounding down keeps negative times in range: -0.25 s in a 1 s clip gives 0.75.
        return seconds - length * std::floor(seconds / length);
    }
    return std::clamp(seconds, 0.0f, length);
}

AnimationClip::Key AnimationClip::Sample(const Track& track, float t) {
    const std::vector<Key>& keys = track.keys;
    // Finds the first key strictly later than t; with keys at 1 and 3, t = 1.5 gives u = 0.25.
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Key& key) { return time < key.time; });
    if (after == keys.begin()) {
        return keys.front();
    }
    if (after == keys.end()) {
        return keys.back();
    }
    const Key& a = *(after - 1);
    const Key& b = *after;
    const float gap = b.time - a.time;
    const float u = gap > 0.0f ? (t - a.time) / gap : 1.0f;
    return {t, Vector3::Lerp(a.position, b.position, u),
            Quaternion::Slerp(a.rotation, b.rotation, u)};
}

} // namespace engine
