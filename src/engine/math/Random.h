#pragma once

#include <cstdint>

namespace engine {

/// A small deterministic random source (xoshiro128**), seeded explicitly: the same seed gives
/// the same sequence on every machine. Not for cryptography.
class Random {
public:
    explicit Random(std::uint64_t seed);

    /// The next raw 32-bit draw.
    std::uint32_t NextUInt32();

    /// A float in [0, 1], both ends included.
    float Value();

    /// An integer in [min, max), the upper bound excluded; `min` when max <= min.
    std::int32_t Range(std::int32_t min, std::int32_t max);

    /// A float between `min` and `max`, both bounds included (either order).
    float Range(float min, float max);

private:
    std::uint32_t state_[4];
};

} // namespace engine
