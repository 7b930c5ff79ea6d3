/*
 * Keeps a list of shared tween states and advances the live ones on each Update. Update hands a
 * state to Step, which writes a blended value through Apply, or ends the tween through Finish once
 * its duration is used up. Handles point weakly at the same states, so they lapse when the list
 * lets go of them. Stopping a tween only sets flags; entries are removed at the end of Update,
 * which lets callbacks kill or add tweens while the loop runs.
 */
#include "kit/tween/Tweens.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace kit::tween {

namespace detail {

struct TweenState {
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    engine::Ref<engine::Object> owner;
    bool hasOwner = false;
    Ease ease = Ease::Linear;
    float start = 0.0f;
    float target = 0.0f;
    // Seconds in double, so a long run of small frame steps still adds up to the duration.
    double duration = 0.0;
    double elapsed = 0.0;
    bool unscaled = false;
    bool started = false;
    bool done = false;
    bool killed = false;
    // Inside the last step's callbacks: a kill there still cancels the complete callback.
    bool finishing = false;
};

} // namespace detail

namespace {

using detail::TweenState;

// hasOwner tells a tween that never had an owner from one whose owner was destroyed, since the
// reference tests false in both cases.
bool OwnerGone(const TweenState& state) {
    return state.hasOwner && !state.owner;
}

// A tween whose owner is gone stops counting as live at once, even before a Step has marked it
// done.
bool Live(const TweenState& state) {
    return !state.done && !OwnerGone(state);
}

void Apply(TweenState& state, float value) {
    if (state.setter) {
        state.setter(value);
    }
    // The setter may have killed the tween or destroyed its owner, so both are checked again. This
    // tests killed and not done, because Finish sets done before it delivers the last value.
    if (state.killed || OwnerGone(state) || !state.onUpdate) {
        return;
    }
    // A copy: the callback may replace itself through its handle while it runs.
    const auto onUpdate = state.onUpdate;
    onUpdate(value);
}

void Finish(TweenState& state) {
    if (state.done) {
        return;
    }
    // Set before any callback runs, so a Complete call from inside one returns at the top instead
    // of recursing.
    state.done = true;
    if (OwnerGone(state)) {
        return;
    }
    state.finishing = true;
    Apply(state, state.target);
    state.finishing = false;
    if (state.killed || OwnerGone(state) || !state.onComplete) {
        return;
    }
    // Moved to a local so that the function being run stays intact even if the callback sets a new
    // one through its handle.
    const auto onComplete = std::move(state.onComplete);
    state.onComplete = nullptr;
    onComplete();
}

void Stop(TweenState& state) {
    // A tween that has finished can't be killed afterwards, except while its last value is being
    // delivered; killed then makes Finish skip the complete callback.
    if (state.killed || (state.done && !state.finishing)) {
        return;
    }
    state.done = true;
    state.killed = true;
}

float SanitizeStep(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f; // also NaN
}

} // namespace

// ---- TweenHandle ----

bool TweenHandle::IsActive() const {
    const auto state = state_.lock();
    return state && Live(*state);
}

void TweenHandle::Kill() {
    if (const auto state = state_.lock()) {
        Stop(*state);
    }
}

void TweenHandle::Complete() {
    if (const auto state = state_.lock()) {
        Finish(*state);
    }
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (const auto state = state_.lock()) {
        state->ease = ease;
    }
    return *this;
}

// Passing an empty reference still sets hasOwner, so the tween then counts as having lost its
// owner and stops.
TweenHandle& TweenHandle::SetOwner(engine::Ref<engine::Object> owner) {
    if (const auto state = state_.lock()) {
        state->owner = std::move(owner);
        state->hasOwner = true;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (const auto state = state_.lock()) {
        state->unscaled = unscaled;
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> callback) {
    if (const auto state = state_.lock()) {
        state->onUpdate = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (const auto state = state_.lock()) {
        state->onComplete = std::move(callback);
    }
    return *this;
}

// ---- Tweens ----

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                       float target, float duration) {
    if (!getter || !setter) {
        if (log_ != nullptr) {
            log_->Warning("Tween refused: it needs both a getter and a setter");
        }
        return {};
    }
    // The 0 is a placeholder; the first Step replaces it with what the getter returns.
    return Add(std::move(getter), std::move(setter), 0.0f, target, duration);
}

TweenHandle Tweens::Float(float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    // Checked here because Add checks only the target; with no getter, this start value is used as
    // it is.
    if (!std::isfinite(from)) {
        if (log_ != nullptr) {
            log_->Warning("Tween refused: its start value is not a finite number");
        }
        return {};
    }
    TweenHandle handle = Add(nullptr, nullptr, from, to, duration);
    // Does nothing if Add refused the tween, as the handle is then empty.
    handle.OnUpdate(std::move(onUpdate));
    return handle;
}

TweenHandle Tweens::Add(std::function<float()> getter, std::function<void(float)> setter,
                        float from, float target, float duration) {
    if (!std::isfinite(target)) {
        if (log_ != nullptr) {
            log_->Warning("Tween refused: its target is not a finite number");
        }
        return {};
    }
    auto state = std::make_shared<TweenState>();
    state->getter = std::move(getter);
    state->setter = std::move(setter);
    state->start = from;
    state->target = target;
    state->duration =
        std::isfinite(duration) && duration > 0.0f ? static_cast<double>(duration) : 0.0;
    tweens_.push_back(state);
    return TweenHandle(state);
}

void Tweens::Step(TweenState& state, float deltaTime) {
    if (state.done) {
        return;
    }
    if (OwnerGone(state)) {
        state.done = true;
        return;
    }
    if (!state.started) {
        state.started = true;
        if (state.getter) {
            const float start = state.getter();
            // The getter is caller code and may have killed or completed this tween; going on
            // would write a value after its end.
            if (state.done) {
                return;
            }
            state.start = start;
            if (!std::isfinite(start)) {
                // Nothing to blend from: land on the target at once.
                state.start = state.target;
                // Counts the whole duration as used, so the check below goes straight to Finish.
                state.elapsed = state.duration;
            }
        }
    }
    state.elapsed += static_cast<double>(deltaTime);
    // A zero duration always ends here, even with a zero step, so the division below never divides
    // by zero.
    if (state.elapsed >= state.duration) {
        Finish(state);
        return;
    }
    const float t = static_cast<float>(state.elapsed / state.duration);
    // From 1 to 3 over 2 seconds with Linear, a first step of 0.5 gives t = 0.25 and writes 1.5.
    // The fourth such step reaches the duration, and Finish writes exactly 3.
    Apply(state, state.start + (state.target - state.start) * Evaluate(state.ease, t));
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) {
        return;
    }
    updating_ = true;
    // Clears the flag however the function is left, an exception included; if it stayed set, every
    // later Update would return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{updating_};

    const float scaled = SanitizeStep(deltaTime);
    const float unscaled = SanitizeStep(unscaledDeltaTime);
    // Tweens started by callbacks are appended past `count` and wait for the next update.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference into the vector: a callback that starts a tween
        // may make the vector reallocate.
        const std::shared_ptr<TweenState> state = tweens_[i];
        try {
            Step(*state, state->unscaled ? unscaled : scaled);
        } catch (const std::exception& error) {
            Stop(*state);
            if (log_ != nullptr) {
                log_->Error(std::string("Tween stopped: its callback failed: ") + error.what());
            }
        } catch (...) {
            Stop(*state);
            if (log_ != nullptr) {
                log_->Error("Tween stopped: its callback failed");
            }
        }
    }
    std::erase_if(tweens_, [](const auto& state) { return !Live(*state); });
}

int Tweens::KillAll(const engine::Object* owner) {
    if (owner == nullptr) {
        return 0;
    }
    int killed = 0;
    for (const auto& state : tweens_) {
        // Stop runs no callbacks and removes nothing, so the list can't change under this loop.
        // Tweens that have already ended are not counted.
        if (Live(*state) && state->owner.Get() == owner) {
            Stop(*state);
            ++killed;
        }
    }
    return killed;
}

int Tweens::KillAll() {
    int killed = 0;
    for (const auto& state : tweens_) {
        if (Live(*state)) {
            Stop(*state);
            ++killed;
        }
    }
    return killed;
}

int Tweens::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& state) { return Live(*state); }));
}

} // namespace kit::tween
