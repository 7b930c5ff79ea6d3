#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/ui/Event.h"

namespace kit::levels {

/// A car's turn indicators: the lamps on the side of the car where its target lies blink at
/// `kBlinkHz`, the others stay dark. Without a target every lamp is dark. The blink runs on
/// game time, so it stands still while the game is paused.
///
/// The component keeps the blink state and says when it changes; whatever draws the car's
/// lamps listens to `onLamps` (the car's own lamp materials glow with it).
class TurnIndicator final : public engine::Component {
public:
    /// Blinks per second: each lit phase and each dark phase lasts half a period.
    static constexpr float kBlinkHz = 1.5f;

    enum class Side { None, Left, Right };

    /// What the indicators point toward; null for nothing.
    engine::Ref<engine::Transform> target;

    /// Raised with (left lit, right lit) whenever either changes.
    engine::Event<bool, bool> onLamps;

    /// Points the indicators at `newTarget` (null: off).
    void SetTarget(engine::Transform* newTarget);

    /// The side that blinks, as of the last frame.
    Side side() const { return side_; }
    /// Whether that side's lamps are lit now.
    bool lit() const { return lit_; }
    bool leftLit() const { return lit_ && side_ == Side::Left; }
    bool rightLit() const { return lit_ && side_ == Side::Right; }

    void Update() override;

private:
    void Show(Side side, bool lit);

    Side side_ = Side::None;
    bool lit_ = false;
    // Game seconds into the current blink period.
    float phase_ = 0.0f;
};

} // namespace kit::levels
