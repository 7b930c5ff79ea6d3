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
        side_ = Side::None;
        lit_ = false;
        phase_ = 0.0f;
        ShowLamps();
        return;
    }
    // The car's frame has x to the right.
    const engine::Vector3 local = transform().InverseTransformPoint(aim->position());
    const Side side = local.x < 0.0f ? Side::Left : Side::Right;
    if (side != side_) {
        // A new direction starts lit, as a driver's flick of the stalk does.
        side_ = side;
        phase_ = 0.0f;
    } else {
        constexpr float kPeriod = 1.0f / kBlinkHz;
        phase_ = std::fmod(phase_ + engine().time().deltaTime(), kPeriod);
    }
    lit_ = phase_ < 0.5f / kBlinkHz;
    ShowLamps();
}

void TurnIndicator::ShowLamps() {
    for (const auto& lamp : leftLamps) {
        if (engine::GameObject* object = lamp.Get()) {
            object->SetActive(leftLit());
        }
    }
    for (const auto& lamp : rightLamps) {
        if (engine::GameObject* object = lamp.Get()) {
            object->SetActive(rightLit());
        }
    }
}

} // namespace kit::levels
