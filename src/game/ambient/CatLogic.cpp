#include "game/ambient/CatLogic.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SplineAnimate.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RunSeed.h"
#include "engine/runtime/Time.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace game {

namespace {

// How fast the cat closes on its guide point: this share of the gap per second.
constexpr float kFollowRate = 8.0f;
// A walk runs the path at this share of its authored speed.
constexpr float kWalkPace = 0.3f;

std::string StateTrigger(int state) {
    return "State" + std::to_string(state);
}

} // namespace

void CatLogic::Awake() {
    _walkID = engine::Animator::StringToHash("Walk");
    _sleepingID = engine::Animator::StringToHash("Sleeping");
    random_ = engine::Random(engine::RunSeed::Of(engine()));
}

void CatLogic::SetDraws(std::function<int(int, int)> integer,
                        std::function<float(float, float)> real) {
    drawInt_ = std::move(integer);
    drawFloat_ = std::move(real);
}

int CatLogic::DrawInt(int min, int max) {
    return drawInt_ ? drawInt_(min, max) : random_.Range(min, max);
}

float CatLogic::DrawFloat(float min, float max) {
    return drawFloat_ ? drawFloat_(min, max) : random_.Range(min, max);
}

void CatLogic::Walk() {
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        throw std::runtime_error("CatLogic: no animator to walk with");
    }
    _walking = true;
    _walkStart = engine().time().time();
    animator->SetBool(_walkID, true);
    _sleeping = false;
    animator->SetBool(_sleepingID, false);
}

void CatLogic::StopWalk() {
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        throw std::runtime_error("CatLogic: no animator to stop walking");
    }
    _walking = false;
    animator->SetBool(_walkID, false);
}

void CatLogic::ChangeState(int state) {
    engine::Animator& animator = *_animator.Get();
    for (int i = 1; i <= _maxStates; ++i) {
        animator.ResetTrigger(StateTrigger(i));
    }
    animator.SetTrigger("SomeState");
    animator.SetTrigger(StateTrigger(state));
    _walking = false;
}

void CatLogic::Update() {
    engine::Transform* target = _target.Get();
    engine::SplineAnimate* spline = _splineAnimate.Get();
    engine::Animator* animator = _animator.Get();
    if (target == nullptr) {
        throw std::runtime_error("CatLogic: no guide point (_target) to follow");
    }
    if (spline == nullptr || !spline->path) {
        throw std::runtime_error("CatLogic: no path (_splineAnimate) to walk");
    }
    if (animator == nullptr) {
        throw std::runtime_error("CatLogic: no animator (_animator) to drive");
    }
    const engine::Time& clock = engine().time();
    const float now = clock.time();

    // 1. Ease toward the guide point; a paused clock (no frame time) holds the cat still.
    const float follow = engine::Mathf::Clamp01(kFollowRate * clock.deltaTime());
    transform().SetPositionAndRotation(
        engine::Vector3::Lerp(transform().position(), target->position(), follow),
        engine::Quaternion::Lerp(transform().rotation(), target->rotation(), follow));

    // 2. A walk runs the path from its start.
    if (_walking) {
        spline->SetElapsedTime((now - _walkStart) * kWalkPace);
    }
    // 3. A sleep ends once its time is up; the animator's "Sleeping" waits for the next decision.
    if (now - _sleepStart >= _currentSleepTime) {
        _sleeping = false;
    }
    // 4. Nothing more until the delay has passed.
    if (now - _lastChange < _currentDelay) {
        return;
    }
    // 5. On a walk, the delay restarts nine times in ten; the walk itself goes on.
    if (_walking) {
        if (DrawInt(0, 10) != 0) {
            _lastChange = now;
        }
        return;
    }
    // 6. Asleep: no decision.
    if (_sleeping) {
        return;
    }
    // 7. One chance in six to walk.
    if (DrawInt(0, 6) == 0) {
        Walk();
        return;
    }
    // 8. Otherwise a numbered state (never the first) after a new delay.
    _currentDelay = DrawFloat(_randomStateDelay.x, _randomStateDelay.y);
    _lastChange = now;
    ChangeState(DrawInt(2, _maxStates + 1));
    // 9. And a coin toss whether to fall asleep.
    _sleeping = DrawInt(0, 2) == 1;
    animator->SetBool(_sleepingID, _sleeping);
    if (_sleeping) {
        _currentSleepTime = DrawFloat(_sleepRandomTime.x, _sleepRandomTime.y);
        _sleepStart = now;
    }
}

} // namespace game
