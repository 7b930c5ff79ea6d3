#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <cstdint>

namespace engine {
class Engine;
class GameObject;
class Slider;
class Text;
} // namespace engine

namespace game {

/// The lobby's ranked-run menu: the traffic amount of the next run, picked on a summer and a
/// winter slider, and the two start buttons.
///
/// Every operation is bound to a widget of the lobby.
class ChangeTrafficRank final : public engine::Component {
public:
    /// Build indices of the two ranked runs.
    static constexpr int kSummerScene = 3;
    static constexpr int kWinterScene = 4;

    /// Traffic vehicles of the next ranked run; 0 means no traffic. Written by both sliders (the
    /// one moved last wins) and read by the run when its scene starts. Held by the engine's
    /// `state::Session`: it outlives scene changes, nothing resets it and nothing sets the
    /// sliders from it.
    static std::int32_t& AmountTraffic(engine::Engine& engine);

    /// Show the amount chosen on the summer and on the winter slider.
    engine::Ref<engine::Text> trafficCount;
    engine::Ref<engine::Text> trafficCountWinter;
    engine::Ref<engine::Slider> SliderForTraffic;
    engine::Ref<engine::Slider> SliderForTrafficWinter;
    /// The ranked-run panel, and the panel it replaces while open.
    engine::Ref<engine::GameObject> Panell;
    engine::Ref<engine::GameObject> PanellScrit;

    /// Shows `Panell`, hides `PanellScrit`.
    void OpenRankMenu();
    /// The summer slider's value, truncated toward zero, into its label, then `AmountTraffic`.
    void ChangeTrafficCount();
    /// The same with the winter slider and label.
    void ChangeTrafficCountWinter();
    /// Load the summer and the winter ranked run; neither checks the car or the amount.
    void GoPlayRanked();
    void GoPlayRankedWinter();

private:
    void ShowAmount(const engine::Ref<engine::Slider>& slider,
                    const engine::Ref<engine::Text>& label);
};

} // namespace game
