#pragma once

#include "engine/object/Component.h"

#include <string_view>

namespace game {

/// A camera for menu scenes that takes itself away in the garages, which bring their own.
class MenuCamera final : public engine::Component {
public:
    /// The word in a scene name that marks a garage; matched case-sensitively, anywhere.
    static constexpr std::string_view kGarageWord = "Garage";

    /// Hides its own object when the active scene's name contains "Garage".
    void Start() override;
};

} // namespace game
