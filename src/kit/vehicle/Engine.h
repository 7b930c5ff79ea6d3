#pragma once

#include <utility>
#include <vector>

namespace kit::vehicle {

/// The engine: torque curve, idle, redline and its own drag.
struct EngineSetup {
    /// Full-throttle torque in newton-metres at engine speeds in rpm, ascending by rpm; linear
    /// between the points and flat beyond the ends. About 180 kW at 6,000 rpm.
    std::vector<std::pair<float, float>> torqueCurve{
        {1000.0f, 180.0f}, {2000.0f, 240.0f}, {3000.0f, 280.0f}, {4000.0f, 300.0f},
        {5000.0f, 300.0f}, {6000.0f, 287.0f}, {7000.0f, 240.0f}, {7500.0f, 200.0f}};
    float idleRpm = 900.0f;
    /// Upshifts happen here, and the rev limiter cuts the fuel above it.
    float redlineRpm = 7000.0f;
    /// Engine speed while the clutch slips at full throttle from standstill.
    float launchRpm = 3500.0f;
    /// Flywheel and crank, kg·m²; seen by the driven wheels through the gearing.
    float inertia = 0.2f;
    /// Engine braking with the throttle closed: friction + frictionPerRpm · rpm (N·m).
    float friction = 20.0f;
    float frictionPerRpm = 0.008f;
};

/// The engine: its full-throttle torque curve, the rev limiter at the redline and the drag of a
/// closed throttle.
class Engine {
public:
    Engine() : Engine(EngineSetup{}) {}
    /// Sorts the curve by engine speed and keeps the redline at least 500 rpm above idle.
    explicit Engine(const EngineSetup& setup);

    const EngineSetup& setup() const { return setup_; }

    /// Full-throttle torque at `rpm` (N·m): linear between the curve's points, flat beyond its
    /// ends.
    float FullTorque(float rpm) const;
    /// Torque the fuel gives at `rpm` and `throttle` 0..1, N·m; none while the limiter cuts it.
    /// The limiter cuts at the redline and lets the fuel back in a little below it.
    float Fuelled(float rpm, float throttle);
    /// Drag of the engine at `rpm` with the throttle at `throttle` 0..1 (closed drags most), N·m.
    float Drag(float rpm, float throttle) const;
    /// The rev limiter is cutting the fuel.
    bool limiting() const { return limiting_; }
    /// The limiter lets go (a slipping or open clutch never reaches the redline on its own).
    void Release() { limiting_ = false; }

private:
    EngineSetup setup_;
    bool limiting_ = false;
};

} // namespace kit::vehicle
