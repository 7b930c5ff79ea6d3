/*
 * Slides and fades a UI panel to follow a boolean parameter of the Animator on its object. Awake
 * snaps to the current state; Update polls the parameter and starts a tween when it changes. Both
 * paths end in Apply, which reads target_, so target_ must be set first.
 */
#include "content/ui/AnimatedPanel.h"

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "kit/tween/TweenRunner.h"

namespace content::ui {

void AnimatedPanel::Awake() {
    if (const engine::UiRect* area = gameObject().GetComponent<engine::UiRect>()) {
        // Must be read before the first Apply, which moves the panel relative to it.
        rest_ = area->anchoredPosition();
    }
    if (gameObject().GetComponent<engine::CanvasGroup>() == nullptr) {
        gameObject().AddComponent<engine::CanvasGroup>();
    }
    const engine::Animator* animator = gameObject().GetComponent<engine::Animator>();
    target_ = animator != nullptr && animator->GetBool(parameter);
    Apply(target_ ? 1.0f : 0.0f);
}

void AnimatedPanel::Update() {
    const engine::Animator* animator = gameObject().GetComponent<engine::Animator>();
    // Without an Animator the panel counts as hidden.
    const bool wanted = animator != nullptr && animator->GetBool(parameter);
    if (wanted == target_) {
        return;
    }
    target_ = wanted;
    kit::tween::Tweens& tweens = kit::tween::TweenRunner::For(engine());
    // Otherwise the old tween and the new one would both keep driving Apply.
    tweens.KillAll(this);
    const engine::Ref<AnimatedPanel> self(this);
    // From wherever the last animation got to, so a quick second press turns it back.
    const float from = shown_;
    const float to = wanted ? 1.0f : 0.0f;
    // Time scales with the distance left: closing from 0.25 shown takes a quarter of kSeconds.
    tweens
        .Float(from, to, kSeconds * std::abs(to - from),
               [self](float shown) {
                   if (AnimatedPanel* live = self.Get()) {
                       live->Apply(shown);
                   }
               })
        .SetEase(kit::tween::Ease::OutCubic)
        .SetUnscaledTime(true)
        .SetOwner(engine::Ref<engine::Object>(this));
}

void AnimatedPanel::Apply(float shown) {
    shown_ = shown;
    if (auto* area = gameObject().GetComponent<engine::UiRect>()) {
        // At 0.25 shown, three quarters of hiddenOffset remains.
        area->SetAnchoredPosition(rest_ + hiddenOffset * (1.0f - shown));
    }
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(shown);
        // Only a panel on its way in takes the pointer; one leaving lets it through at once.
        group->SetBlocksRaycasts(target_);
        group->SetInteractable(target_);
    }
}

} // namespace content::ui
