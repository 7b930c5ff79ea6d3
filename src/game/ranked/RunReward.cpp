#include "game/ranked/RunReward.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace game {

RunReward ComputeRunReward(std::int32_t traffic, float seconds, std::int32_t collisions) {
    if (!std::isfinite(seconds) || !(seconds > 0.0f)) {
        return {};
    }
    // Kept in float, step by step and in this order, as every player's rewards so far were
    // computed: a wider type or another order floors some results one higher (25 seconds with
    // 5 cars is 19.999998 points in floats, so it pays 19 points and 19999 coins, not 20 and
    // 20000).
    const float quotient = 1.0f / (seconds + static_cast<float>(collisions));
    const float share = quotient * static_cast<float>(traffic);
    return {engine::Mathf::FloorToInt(share * 100.0f),
            engine::Mathf::FloorToInt(share * 100000.0f)};
}

} // namespace game
