#pragma once

#include "engine/object/Object.h"
#include "engine/render/Color.h"
#include "kit/input/HoldButton.h"
#include "kit/tween/Tweens.h"

namespace engine {
class Image;
}

namespace Tarvix::Drone {

/// A hold button of the drone module: `isPressed()` is true between the pointer's down and up
/// on it, and its image's colour cross-fades to `_pressedColor` while held and back to
/// `_normalColor` on release, over `kFadeSeconds` of real time, colour channels only (the
/// image keeps its alpha).
class UIButton final : public kit::input::HoldButton {
public:
    static constexpr float kFadeSeconds = 0.1f;

    engine::Color _normalColor{0.2f, 0.23f, 0.29f, 1.0f};
    engine::Color _pressedColor{1.0f, 0.6f, 0.12f, 1.0f};
    engine::Ref<engine::Image> _image;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    void FadeTo(const engine::Color& color);

    kit::tween::TweenHandle fade_;
};

} // namespace Tarvix::Drone
