#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class Transform;
}

namespace game {

/// Spins its object about its own axes (a showroom turntable, a fan).
class Rotator final : public engine::Component {
public:
    /// Weight of each axis (x, y, z) in the spin.
    engine::Vector3 dir;
    /// Degrees per second per unit of `dir`.
    float speed = 100.0f;

    /// Takes its own transform as the one to turn.
    void Start() override;
    /// Turns by the Euler angles `dir` x `speed` x frame time, in degrees, about its own axes.
    void Update() override;

private:
    engine::Ref<engine::Transform> target_;
};

} // namespace game
