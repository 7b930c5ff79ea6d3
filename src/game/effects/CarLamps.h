#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace engine {
class Material;
} // namespace engine

namespace kit::levels {
class TurnIndicator;
} // namespace kit::levels
namespace kit::vehicle {
class VehicleController;
} // namespace kit::vehicle

namespace game {

/// The lamps of one car: headlights and tail lights always lit; brake lights that brighten
/// under braking; reversing lights; the four indicators, off until something switches them
/// (a turn-indicator component blinks them by calling `SetIndicators` on and off).
///
/// Each lamp group is one material of this car alone, whose emission this component sets. On
/// a car that the vehicle controller drives, braking and reversing follow the controller's
/// pedals and gear every frame; on any other car they stay as last set.
class CarLamps : public engine::Component {
public:
    std::shared_ptr<engine::Material> headlights;
    /// The tail lights, which are the brake lights as well (dim red, bright while braking).
    std::shared_ptr<engine::Material> tailLights;
    std::shared_ptr<engine::Material> reversingLights;
    std::shared_ptr<engine::Material> leftIndicators;
    std::shared_ptr<engine::Material> rightIndicators;

    /// Glows, as emission colours.
    static constexpr engine::Color kHeadGlow{1.0f, 0.96f, 0.85f, 1.0f};
    static constexpr engine::Color kTailGlow{0.45f, 0.02f, 0.02f, 1.0f};
    static constexpr engine::Color kBrakeGlow{1.0f, 0.08f, 0.06f, 1.0f};
    static constexpr engine::Color kReversingGlow{0.95f, 0.95f, 0.95f, 1.0f};
    static constexpr engine::Color kIndicatorGlow{1.0f, 0.55f, 0.05f, 1.0f};

    /// Whether an indicator material is made see-through while dark rather than left unlit:
    /// for a body whose indicators are glowing covers over dark lenses, so that a dark one
    /// costs no draw.
    bool hideDarkIndicators = false;

    void SetBraking(bool on);
    void SetReversing(bool on);
    void SetIndicators(bool left, bool right);
    /// Blinks the indicators with `indicator` (a car's turn indicators, or any that blinks
    /// for it) for as long as both exist.
    void Follow(kit::levels::TurnIndicator& indicator);
    bool braking() const { return braking_; }
    bool reversing() const { return reversing_; }
    /// Whether either side's indicators are lit.
    bool indicating() const { return left_ || right_; }

    void Awake() override;
    void Update() override;

private:
    void Show();
    void Indicate(const std::shared_ptr<engine::Material>& material, bool lit) const;

    bool braking_ = false;
    bool reversing_ = false;
    bool left_ = false;
    bool right_ = false;
    // The controller on this object, looked up again only when its components change.
    engine::Ref<kit::vehicle::VehicleController> controller_;
    std::uint64_t seenComponents_ = std::numeric_limits<std::uint64_t>::max();
};

} // namespace game
