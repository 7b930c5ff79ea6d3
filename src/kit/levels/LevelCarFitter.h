#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/ui/Event.h"
#include "kit/TagsAndLayers.h"
#include "kit/levels/TurnIndicator.h"

#include <string_view>

namespace kit::levels {

/// Fits the player's car for the parking levels as soon as it is in the scene with its body
/// collider: a trigger marker tagged "Front" over the last `kMarkerDepth` of its nose and one
/// tagged "Back" over its tail, both sized from the car's own body box (so every car, short or
/// long, parks in a bay that fits it), and a `TurnIndicator` with a lamp at each corner.
class LevelCarFitter final : public engine::Component {
public:
    static constexpr std::string_view kPlayerTag = kit::tag::kPlayer;
    /// Metres of the car's length each end marker covers.
    static constexpr float kMarkerDepth = 0.25f;

    /// Raised once, with the car's indicator, when the car has been fitted.
    engine::Event<TurnIndicator&> onFitted;

    /// The fitted car's indicator; null until then.
    engine::Ref<TurnIndicator> indicator;

    void Start() override;
    void Update() override;

private:
    void TryFit();
};

} // namespace kit::levels
