#pragma once

#include "engine/object/Component.h"

namespace game {

/// A camera for menu scenes that takes itself away in the garages, which bring their own.
class MenuCamera final : public engine::Component {
public:
    /// Set by the scene: whether it is a garage (one whose name holds "Garage").
    bool garageScene = false;

    /// Hides its own object in a garage.
    void Start() override;
};

} // namespace game
