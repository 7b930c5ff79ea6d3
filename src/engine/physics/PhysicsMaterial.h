#pragma once

namespace engine {

/// Surface properties of a collider. Where two colliders touch, each value is the average of
/// the two colliders' values.
struct PhysicsMaterial {
    /// Friction coefficient, 0 (ice) and up; 0.6 is the default surface.
    float friction = 0.6f;
    /// Restitution, 0 (no bounce) to 1 (keeps all its speed).
    float bounciness = 0.0f;
};

} // namespace engine
