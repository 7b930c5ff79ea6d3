#include "game/effects/SlipEffects.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace game {

SlipEffects SlipEffects::Evaluate(const Input& input, float density) {
    SlipEffects fx;
    const float side = std::fabs(input.side);
    const float forward = std::fabs(input.forward);
    const bool pastForward = forward > input.forwardPeak + kSlideMargin;
    // Written as "not within both peaks" so that a slip that is not a number counts as sliding
    // (and then shows with no strength) rather than hiding a fault in the tyre model.
    fx.sliding =
        !(side <= input.sidePeak + kSlideMargin && forward <= input.forwardPeak + kSlideMargin);
    if (!fx.sliding) {
        return fx;
    }
    fx.slip = std::max(side, forward);
    fx.intensity = fx.slip / MAX_SKID_INTENSITY;

    const float length = std::hypot(input.side, input.forward);
    const float angle =
        length > 0.0f ? std::atan2(input.side / length, input.forward / length) : 0.0f;
    fx.smokeYaw = angle * engine::Mathf::Rad2Deg + 180.0f;

    // A negative share would turn the limits below around.
    density = std::isfinite(density) ? std::max(0.0f, density) : 0.0f;
    fx.rateOverTime = std::clamp(fx.intensity * 1.8f * density, 0.0f, 6.0f * density);
    if (fx.slip >= 1.8f * input.sidePeak || pastForward) {
        fx.rateOverDistance = std::clamp(fx.intensity * SKID_FX_SPEED * density, 0.0f,
                                         WHEEL_SLIP_MULTIPLIER * density);
    }
    fx.startSpeed = fx.slip / 100.0f;
    fx.strength = std::isnan(fx.intensity) ? 0.0f : std::min(fx.intensity, 1.0f);
    return fx;
}

} // namespace game
