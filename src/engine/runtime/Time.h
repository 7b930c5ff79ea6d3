#pragma once

#include <cstdint>

namespace engine {

/// The frame clock. Game time is scaled; a time scale of 0 freezes game time, physics and every
/// scaled wait while frame steps still run (so menus work while paused).
class Time {
public:
    /// Scaled seconds since the game started, as of the start of this frame.
    float time() const { return static_cast<float>(time_); }
    /// Scaled length of this frame; inside a physics-step handler, the physics step.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Length of one physics step in seconds.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float timeScale() const { return timeScale_; }
    /// Negative and non-finite scales are refused (kept at the current value).
    void SetTimeScale(float scale);
    std::int64_t frameCount() const { return frameCount_; }
    /// Unscaled seconds since start-up (in this headless clock, the sum of frame steps).
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }

    /// Scaled and unscaled time in double precision, for the engine's own timed waits.
    double preciseTime() const { return time_; }
    double preciseUnscaledTime() const { return unscaledTime_; }

private:
    friend class Engine;

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

} // namespace engine
