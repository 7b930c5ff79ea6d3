#include "kit/levels/TurnIndicator.h"

#include "engine/math/Vector3.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <cmath>

namespace kit::levels {

void TurnIndicator::SetTarget(engine::Transform* newTarget) {
    target = newTarget;
}

void TurnIndicator::Update() {
    const engine::Transform* aim = target.Get();
    if (aim == nullptr) {
        phase_ = 0.0f;
        Show(Side::None, false);
        return;
    }
    // The car's frame has x to the right.
    const engine::Vector3 local = transform().InverseTransformPoint(aim->position());
    const Side side = local.x < 0.0f ? Side::Left : Side::Right;
    if (side != side_) {
        // A new direction starts lit, as a driver's flick of the stalk does.
        phase_ = 0.0f;
    } else {
        constexpr float kPeriod = 1.0f / kBlinkHz;
        phase_ = std::fmod(phase_ + engine().time().deltaTime(), kPeriod);
    }
    Show(side, phase_ < 0.5f / kBlinkHz);
}

void TurnIndicator::Show(Side side, bool lit) {
    const bool wasLeft = leftLit();
    const bool wasRight = rightLit();
    side_ = side;
    lit_ = lit;
    if (leftLit() != wasLeft || rightLit() != wasRight) {
        onLamps.Invoke(leftLit(), rightLit());
    }
}

} // namespace kit::levels
