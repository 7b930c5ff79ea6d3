#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "kit/levels/TurnIndicator.h"
#include "kit/traffic/TrafficSystem.h"

#include <vector>

namespace game {

/// Turn indicators for the traffic: each car on the road that nears a turn of its way blinks
/// toward it, as a driver would before a corner, and stops once the way runs straight ahead
/// again. Each car gets a `TurnIndicator`, followed by its own `CarLamps`, and a point it aims
/// at, when first met on the road. Cars farther from the camera's target than `reach` are left
/// as they are: nobody sees them blink.
class TrafficIndicators final : public engine::Component {
public:
    engine::Ref<kit::traffic::TrafficSystem> traffic;
    /// How far ahead along its way a car looks for a turn, metres.
    float lookAhead = 22.0f;
    /// How far to one side of the car's heading that point must lie to count as a turn.
    float turnOffset = 3.5f;
    /// Metres from the player's car within which cars indicate.
    float reach = 150.0f;

    void Update() override;

private:
    struct Signal {
        engine::Ref<kit::levels::TurnIndicator> indicator;
        engine::Ref<engine::Transform> aim;
    };

    Signal* SignalOf(int index, engine::GameObject& car);

    std::vector<Signal> signals_;
};

} // namespace game
