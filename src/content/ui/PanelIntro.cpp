/*
 * Replays an entrance on every enable: `Awake` records the resting position once, and `OnEnable`
 * starts two tweens, one for opacity and one for position, both owned by this component.
 */
#include "content/ui/PanelIntro.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "kit/tween/TweenRunner.h"

namespace content::ui {

void PanelIntro::Awake() {
    // Read here and not in `OnEnable`, where a slide cut short would leave a displaced position to
    // be taken as the resting one.
    if (const engine::UiRect* area = gameObject().GetComponent<engine::UiRect>()) {
        rest_ = area->anchoredPosition();
    }
}

void PanelIntro::OnEnable() {
    kit::tween::Tweens& tweens = kit::tween::TweenRunner::For(engine());
    // Tweens left from an earlier showing would otherwise write the same opacity and position as
    // the new ones.
    tweens.KillAll(this);
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (group == nullptr) {
        group = gameObject().AddComponent<engine::CanvasGroup>();
    }
    const engine::Ref<engine::CanvasGroup> fade(group);
    group->SetAlpha(0.0f);
    tweens
        .Float(0.0f, 1.0f, kSeconds,
               [fade](float alpha) {
                   if (engine::CanvasGroup* live = fade.Get()) {
                       live->SetAlpha(alpha);
                   }
               })
        .SetEase(kit::tween::Ease::OutQuart)
        .SetUnscaledTime(true)
        .SetOwner(engine::Ref<engine::Object>(this));

    auto* area = gameObject().GetComponent<engine::UiRect>();
    if (area == nullptr) {
        return;
    }
    const engine::Ref<engine::UiRect> slide(area);
    const engine::Vector2 rest = rest_;
    // Placed at the start at once, before the tween's first step: a resting y of 100 begins at 64
    // and rises to 100.
    area->SetAnchoredPosition({rest.x, rest.y - kRise});
    tweens
        .Float(-kRise, 0.0f, kSeconds,
               [slide, rest](float offset) {
                   if (engine::UiRect* live = slide.Get()) {
                       live->SetAnchoredPosition({rest.x, rest.y + offset});
                   }
               })
        .SetEase(kit::tween::Ease::OutQuart)
        .SetUnscaledTime(true)
        .SetOwner(engine::Ref<engine::Object>(this));
}

} // namespace content::ui
