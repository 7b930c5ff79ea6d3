#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Toggle.h"

namespace game {

/// The switches of the graphics page for the extra effects: bloom, colour grading, light
/// shafts, the frame counter and vertical sync. Each is stored under its own key (3 on, 0 off)
/// and applied to the engine's effect settings, which stay in force in later scenes.
class EffectToggles final : public engine::Component {
public:
    /// The switches; a missing one keeps its stored value and is not shown.
    engine::Ref<engine::Toggle> Bloom;
    engine::Ref<engine::Toggle> colorGrading;
    engine::Ref<engine::Toggle> Shaft;
    engine::Ref<engine::Toggle> ShowFPS;
    engine::Ref<engine::Toggle> vSync;

    /// Applies the stored effects and sets the switches to them, without raising their value
    /// changes.
    void Start() override;

    /// The value change of every switch: stores and applies what the switches show.
    void EffectChanged();
};

} // namespace game
