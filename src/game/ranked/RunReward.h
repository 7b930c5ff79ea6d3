#pragma once

#include <cstdint>

namespace game {

/// What a won ranked run pays.
struct RunReward {
    /// Rating points.
    std::int32_t points = 0;
    std::int32_t coins = 0;
};

/// The reward of a run won after `seconds` of run time with `collisions` counted collisions and
/// `traffic` traffic cars. In 32-bit floats, in this order: q = 1 / (seconds + collisions), then
/// q * traffic; points = floor(that * 100), coins = floor(that * 100000). Each collision weighs
/// like one extra second.
///
/// A finish at time 0, or with a time that is not a finite positive number, pays nothing (the
/// quotient would be infinite or NaN, which has no integer value); a product beyond the int32
/// range saturates at its limits.
RunReward ComputeRunReward(std::int32_t traffic, float seconds, std::int32_t collisions);

} // namespace game
