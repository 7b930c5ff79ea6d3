#include "game/hud/DoorSwing.h"

#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace game {

void DoorSwing::Awake() {
    target_ = transform().localRotation();
    from_ = target_;
    shown_ = target_;
}

void DoorSwing::LateUpdate() {
    const engine::Quaternion& pose = transform().localRotation();
    if (!(pose == target_)) {
        // A new pose: the swing starts from wherever the part is drawn now, so a door pressed
        // again mid-swing turns back without a jump.
        from_ = shown_;
        target_ = pose;
        progress_ = 0.0f;
    }
    if (progress_ >= 1.0f) {
        return;
    }
    {
        const float step =
            seconds > 0.0f && std::isfinite(seconds) ? engine().time().deltaTime() / seconds : 1.0f;
        progress_ = std::min(progress_ + step, 1.0f);
        shown_ = engine::Quaternion::Slerp(
            from_, target_, kit::tween::Evaluate(kit::tween::Ease::InOutSine, progress_));
    }
    if (engine::Transform* part = panel.Get()) {
        // The door object already stands at its new pose; the part turns back to where the
        // swing has got to.
        part->SetLocalRotation(target_.Inverse() * shown_);
    }
}

} // namespace game
