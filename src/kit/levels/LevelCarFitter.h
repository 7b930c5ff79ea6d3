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
/// long, parks in a bay that fits it), and a `TurnIndicator` toward the level's next target.
/// On a trailer level the car gets a tow ball instead of the end markers: the bay then takes
/// only the trailer's ends.
class LevelCarFitter final : public engine::Component {
public:
    static constexpr std::string_view kPlayerTag = kit::tag::kPlayer;
    /// Metres of the car's length each end marker covers.
    static constexpr float kMarkerDepth = 0.25f;
    /// The tow ball: its height over the ground, how far it stands out behind the body, and
    /// the size of its trigger (a cube), in metres.
    static constexpr float kTowBallHeight = 0.45f;
    static constexpr float kTowBallReach = 0.12f;
    static constexpr float kTowBallSize = 0.3f;

    /// Whether the car gets its "Front" and "Back" markers.
    bool endMarkers = true;
    /// Whether the car gets a trigger tagged "TowBall" on its back, for a trailer's coupling.
    bool towBall = false;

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
