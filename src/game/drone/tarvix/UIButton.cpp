/*
 * Fades a button's image between two colours as the pointer presses and releases it. Both handlers
 * let the base class handle the event first, then start a fade through one shared handle, so a new
 * fade replaces the one still running.
 */
#include "game/drone/tarvix/UIButton.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "kit/tween/TweenRunner.h"

namespace Tarvix::Drone {

void UIButton::OnPointerDown(const engine::PointerEvent& event) {
    HoldButton::OnPointerDown(event);
    FadeTo(_pressedColor);
}

void UIButton::OnPointerUp(const engine::PointerEvent& event) {
    HoldButton::OnPointerUp(event);
    FadeTo(_normalColor);
}

void UIButton::FadeTo(const engine::Color& color) {
    engine::Image* image = _image.Get();
    if (image == nullptr) {
        return;
    }
    fade_.Kill();
    // Starting from the colour shown now keeps a release halfway through a press fade from
    // jumping.
    const engine::Color from = image->color();
    const engine::Ref<engine::Image> faded(image);
    fade_ = kit::tween::TweenRunner::For(engine())
                .Float(0.0f, 1.0f, kFadeSeconds,
                       [faded, from, color](float t) {
                           if (engine::Image* live = faded.Get()) {
                               // Alpha is read afresh at each step, so a change made elsewhere
                               // during the fade survives.
                               const float alpha = live->color().a;
                               live->SetColor({from.r + (color.r - from.r) * t,
                                               from.g + (color.g - from.g) * t,
                                               from.b + (color.b - from.b) * t, alpha});
                           }
                       })
                .SetUnscaledTime(true)
                .SetOwner(engine::Ref<engine::Object>(&image->gameObject()));
}

} // namespace Tarvix::Drone
