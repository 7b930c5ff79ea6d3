#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/// Scalar helpers with the engine's float semantics: 32-bit arithmetic throughout, angles in
/// degrees, and integer conversions that never leave the defined range of a cast.
namespace engine::Mathf {

inline constexpr float Pi = 3.14159265358979f;
/// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = Pi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
/// The smallest positive float (a denormal), so `x > Epsilon` means "x is positive".
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

/// `value` limited to [min, max]; NaN passes through unchanged.
constexpr float Clamp(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}
constexpr std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

/// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Where `value` lies between a and b as a fraction in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

/// 1 for zero and positive values, -1 for negative ones (and for NaN).
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

/// Moves `current` toward `target` by at most `maxDelta`, never past it.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if ((diff < 0.0f ? -diff : diff) <= maxDelta) {
        return target;
    }
    return current + Sign(diff) * maxDelta;
}

/// Wraps t into [0, length] as t - floor(t / length) * length; `length` must be positive.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
/// Bounces t back and forth between 0 and `length` (positive).
inline float PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

/// Shortest signed difference target - current in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}
/// Lerp between two angles in degrees along the shorter way round; t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
/// MoveTowards for angles in degrees: goes the shorter way round and lands on `target`
/// (unwrapped) once within `maxDelta`.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

/// Hermite ease from `from` to `to`; t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

/// Equality up to a relative tolerance of 1e-6 (with a tiny absolute floor near zero).
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
}

/// Conversion to int32_t that truncates toward zero. NaN gives 0 and values beyond the int32
/// range saturate at its limits: a plain cast is undefined there, and game code casts freely.
inline std::int32_t TruncToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exact in float; anything at or above it does not fit.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}
/// Largest integer not above `value`, saturating like TruncToInt.
inline std::int32_t FloorToInt(float value) {
    return TruncToInt(std::floor(value));
}
/// Smallest integer not below `value`, saturating like TruncToInt.
inline std::int32_t CeilToInt(float value) {
    return TruncToInt(std::ceil(value));
}

/// Nearest integral value, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Independent of the
/// floating-point rounding mode. NaN and infinities pass through.
inline float RoundHalfEven(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const float lower = std::floor(value);
    const float fraction = value - lower; // exact for every float
    if (fraction > 0.5f) {
        return lower + 1.0f;
    }
    if (fraction < 0.5f) {
        return lower;
    }
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}
/// RoundHalfEven as an int32_t, saturating like TruncToInt.
inline std::int32_t RoundToIntHalfEven(float value) {
    return TruncToInt(RoundHalfEven(value));
}

} // namespace engine::Mathf
