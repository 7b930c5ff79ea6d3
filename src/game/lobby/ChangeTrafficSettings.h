#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace kit::traffic {
class TrafficSystem;
}

namespace game {

/// The free-ride traffic slider of a driving scene: the stored amount of traffic is applied
/// when the scene is created, and a new amount takes effect by reloading the scene.
class ChangeTrafficSettings final : public engine::Component {
public:
    engine::Ref<engine::Slider> SliderForTraffic;
    /// Shows the slider's value.
    engine::Ref<engine::Text> trafficCount;
    /// The scene's traffic.
    engine::Ref<kit::traffic::TrafficSystem> TrafficComp;

    /// Sets the slider to "trafficCount" (30 when absent; the slider's limits apply), then the
    /// traffic's vehicle count to the slider value, truncated toward zero.
    void Awake() override;

    /// Shows the slider value, truncated toward zero, in `trafficCount`.
    void ChangeTrafficCount();
    /// Stores "trafficCount" = the slider value truncated toward zero, then reloads the scene by
    /// its build index.
    void ApplyTrafficSettings();
};

} // namespace game
