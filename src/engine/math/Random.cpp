#include "engine/math/Random.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::uint32_t RotateLeft(std::uint32_t value, int count) {
    return (value << count) | (value >> (32 - count));
}

// SplitMix64 spreads any seed, including 0, over the full state; xoshiro must not start at zero.
std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

Random::Random(std::uint64_t seed) : state_{} {
    const std::uint64_t a = SplitMix64(seed);
    const std::uint64_t b = SplitMix64(seed);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
        state_[0] = 1;
    }
}

std::uint32_t Random::NextUInt32() {
    const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

float Random::Value() {
    // 24 random bits fit a float exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    const std::uint32_t bits = NextUInt32() >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) {
        return min;
    }
    // Span and offset in uint32_t: max - min can exceed INT32_MAX.
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    // Reject the few lowest draws that would make some results more likely than others.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw = NextUInt32();
    while (draw < threshold) {
        draw = NextUInt32();
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + draw % span);
}

float Random::Range(float min, float max) {
    const float t = Value();
    // This form is exact at both ends (t = 0 gives min, t = 1 gives max); the clamp keeps
    // rounding in between from stepping outside.
    const float value = min * (1.0f - t) + max * t;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

} // namespace engine
