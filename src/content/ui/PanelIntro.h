#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"

namespace content::ui {

/// Brings its panel in each time it is shown: a short fade from clear and a slide up into place,
/// so a page or a window that opens is seen to open. It drives an opacity group on its object
/// (added when missing) and the object's anchored position; input is not held back meanwhile.
///
/// The tweens run on unscaled time, so a panel opened while the game is paused still arrives.
class PanelIntro final : public engine::Component {
public:
    /// Seconds the fade and the slide take.
    static constexpr float kSeconds = 0.22f;
    /// How far below its place the panel starts, in reference pixels.
    static constexpr float kRise = 36.0f;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Vector2 rest_{0.0f, 0.0f};
};

} // namespace content::ui
