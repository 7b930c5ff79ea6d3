#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"

#include <string>

namespace content::ui {

/// Plays a panel's show and hide animation, as its animation state machine's boolean
/// `parameter` asks: shown, the panel slides into its place from `hiddenOffset` (reference
/// pixels) and fades in; hidden, it slides back out, fades away and lets the pointer through.
/// The panel opens as the boolean stands when it is created, without playing.
///
/// It drives an opacity group on its object (added when missing) and the object's anchored
/// position, with tweens on unscaled time, so the menu plays while the game is paused.
class AnimatedPanel final : public engine::Component {
public:
    static constexpr float kSeconds = 0.25f;

    std::string parameter = "show";
    engine::Vector2 hiddenOffset{-360.0f, 0.0f};

    /// How far the panel is shown, 0 (hidden) .. 1 (in place).
    float shown() const { return shown_; }

    void Awake() override;
    void Update() override;

private:
    void Apply(float shown);

    engine::Vector2 rest_;
    float shown_ = 0.0f;
    bool target_ = false;
};

} // namespace content::ui
