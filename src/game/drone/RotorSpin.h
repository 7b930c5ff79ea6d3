#pragma once

#include "engine/object/Component.h"

namespace game {

/// Spins its object about its own vertical axis while the game runs: a drone's rotor.
class RotorSpin final : public engine::Component {
public:
    /// Degrees per second of game time; negative spins the other way.
    float degreesPerSecond = 2400.0f;

    void Update() override;
};

} // namespace game
