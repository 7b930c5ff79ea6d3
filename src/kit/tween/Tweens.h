#pragma once

#include "engine/object/Object.h"
#include "kit/tween/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Log;
}

namespace kit::tween {

namespace detail {
struct TweenState;
}

/// A handle to one tween. It is cheap to copy and safe to keep: once the tween has finished,
/// was killed, stopped with its owner, or its tween set is gone, every call is a no-op and
/// `IsActive()` is false.
///
/// The setters return the handle so a tween can be configured where it is started:
/// `tweens.To(get, set, 3.0f, 2.0f).SetEase(Ease::OutQuart).SetOwner(camera);`
class TweenHandle {
public:
    TweenHandle() = default;

    /// Waiting for its first step or running.
    bool IsActive() const;
    /// Stops where it is: no further value, no complete callback.
    void Kill();
    /// Jumps to the end now: the setter and the update callback get the target, then the complete
    /// callback runs (once). An owner that is gone stops it silently instead.
    void Complete();

    /// Linear unless set; may be changed while the tween runs.
    TweenHandle& SetEase(Ease ease);
    /// The tween stops silently (no value, no callback) once `owner` is destroyed; typically the
    /// object whose value it drives.
    TweenHandle& SetOwner(engine::Ref<engine::Object> owner);
    /// Advances with unscaled frame time, so it runs on while the time scale is 0.
    TweenHandle& SetUnscaledTime(bool unscaled);
    /// Called with the new value after the setter, every step including the last.
    TweenHandle& OnUpdate(std::function<void(float)> callback);
    /// Called once when the tween reaches its target (not when it is killed).
    TweenHandle& OnComplete(std::function<void()> callback);

private:
    friend class Tweens;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    std::weak_ptr<detail::TweenState> state_;
};

/// A set of running tweens, each animating a float from a start value to a target over a
/// duration with an ease. `TweenRunner` holds the engine's set and advances it every frame.
///
/// A tween starts on the first `Update` after it was created: that is when `To` reads its start
/// value from the getter, so a tween started while another moves the same value picks up from
/// wherever that one has got to. Both then run (the later one writes last each step) unless the
/// caller kills the first. At the end the value is exactly the target.
///
/// Callbacks may start tweens (they take their first step from the next `Update`), kill or
/// complete any tween, this one included. A callback that throws stops only its own tween, with
/// an error line in the log.
///
/// Main thread only. Do not destroy the set from inside one of its callbacks.
class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// Where warnings and failed callbacks are reported; null drops them. Not owned.
    void SetLog(engine::Log* log) { log_ = log; }

    /// Animates the value behind `getter`/`setter` to `target` over `duration` seconds (0,
    /// negative or non-finite: it lands on the target at its first step). A missing getter or
    /// setter, or a non-finite target, is refused with a warning and gives an inactive handle.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float target,
                   float duration);
    /// Animates a plain value from `from` to `to`, reporting it to `onUpdate`; the same rules.
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate);

    /// Advances every tween by a frame: scaled tweens by `deltaTime`, unscaled ones by
    /// `unscaledDeltaTime` (seconds; negative or NaN counts as 0). A call from inside one of the
    /// set's own callbacks is ignored.
    void Update(float deltaTime, float unscaledDeltaTime);
    void Update(float deltaTime) { Update(deltaTime, deltaTime); }

    /// Kills every tween owned by `owner` (null: none); returns how many.
    int KillAll(const engine::Object* owner);
    /// Kills every tween; returns how many.
    int KillAll();

    /// Tweens waiting for their first step or running.
    int activeCount() const;

private:
    TweenHandle Add(std::function<float()> getter, std::function<void(float)> setter, float from,
                    float target, float duration);
    void Step(detail::TweenState& state, float deltaTime);

    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    engine::Log* log_ = nullptr;
    bool updating_ = false;
};

} // namespace kit::tween
