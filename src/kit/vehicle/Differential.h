#pragma once

namespace kit::vehicle {

/// A limited-slip differential between the two driven wheels of an axle: each sub-step it
/// takes `lock` of their speed difference out (0 open, 1 locked), through no more than
/// `maxTorque` newton-metres.
class Differential {
public:
    Differential() = default;
    Differential(float lock, float maxTorque);

    /// Couples the wheel spins `a` and `b` (rad/s) of inertias `inertiaA` and `inertiaB`
    /// (kg·m²) over a sub-step of `dt` seconds.
    void Couple(float& a, float& b, float inertiaA, float inertiaB, float dt) const;

private:
    float lock_ = 0.5f;
    float maxTorque_ = 1500.0f;
};

} // namespace kit::vehicle
