#pragma once

#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace engine {
class Animator;
class SplineAnimate;
class Transform;
} // namespace engine

namespace game {

/// A cat that follows a guide point and decides at random what to do: walk the path, play one
/// of its numbered idle states, or sleep.
///
/// The cat's object eases toward the guide point every frame. While it walks, the guide point's
/// spline animation is set to 0.3 times the seconds since the walk began. A decision comes
/// once `_currentDelay` seconds of game time have passed since the last one: on a walk, nine
/// times in ten the delay just restarts (the walk goes on until `StopWalk`); asleep, none; else
/// one chance in six to walk, otherwise a new delay, a numbered state from 2 to `_maxStates`
/// and a coin toss whether to fall asleep for a drawn time. Everything runs on the scaled game
/// clock, so a paused game stands still.
///
/// A cat without its animator, spline animation (or its path) or guide point stops its frame
/// step with an error line.
class CatLogic final : public engine::Component {
public:
    // ---- Scene-set fields ----
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SplineAnimate> _splineAnimate;
    /// The guide point the cat follows.
    engine::Ref<engine::Transform> _target;
    /// Seconds between decisions, drawn in [x, y].
    engine::Vector2 _randomStateDelay{8.0f, 30.0f};
    /// The numbered idle-state triggers are "State1" to "State<_maxStates>".
    int _maxStates = 10;
    /// Length of a sleep in seconds, drawn in [x, y].
    engine::Vector2 _sleepRandomTime{15.0f, 30.0f};

    /// Starts a walk along the path from its beginning, awake.
    void Walk();
    /// Ends a walk; the scene calls it (the cat's own decisions never do).
    void StopWalk();

    /// Makes every later decision from these draws instead of the seeded source: `integer`
    /// gives a whole number in [min, max), `real` a number in [min, max].
    void SetDraws(std::function<int(int, int)> integer, std::function<float(float, float)> real);

    bool walking() const { return _walking; }
    bool sleeping() const { return _sleeping; }
    float currentDelay() const { return _currentDelay; }
    float currentSleepTime() const { return _currentSleepTime; }

    void Awake() override;
    void Update() override;

private:
    static constexpr float kNever = std::numeric_limits<float>::lowest();

    // Resets the numbered triggers, fires "SomeState" and the trigger of `state`, ends a walk.
    void ChangeState(int state);
    int DrawInt(int min, int max);
    float DrawFloat(float min, float max);

    std::int32_t _walkID = 0;
    std::int32_t _sleepingID = 0;
    bool _walking = false;
    bool _sleeping = false;
    float _currentDelay = 0.0f;
    float _currentSleepTime = 0.0f;
    float _lastChange = kNever;
    float _sleepStart = kNever;
    float _walkStart = kNever;

    engine::Random random_{0};
    std::function<int(int, int)> drawInt_;
    std::function<float(float, float)> drawFloat_;
};

} // namespace game
