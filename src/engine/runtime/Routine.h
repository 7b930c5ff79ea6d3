#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t {
    NextFrame,     ///< resumes after the frame steps of the next frame
    ScaledSeconds, ///< resumes once that many seconds of scaled game time have passed
    RealSeconds,   ///< the same in unscaled time
    EndOfFrame,    ///< resumes at the end of the current frame
    PhysicsStep,   ///< resumes after the next physics step
    Routine,       ///< resumes when another routine has finished
};

struct RoutineState;

/// A coroutine routine: a member function returning `Routine` that uses `co_await` with the
/// waits below. Start it with `Component::StartCoroutine`; it belongs to that component and
/// stops for good when the component's object is hidden or destroyed.
///
/// Anything a routine uses after a wait must be reached through `Ref` handles or re-found: the
/// world may have changed while it slept. Its own component is safe to use, since the routine
/// cannot outlive it.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::NextFrame;
        float seconds = 0.0f;
        std::weak_ptr<RoutineState> awaited;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Suspended at first so the scheduler can register it; it then runs it at once.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

/// A started routine; reads as finished once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

    /// `co_await handle` waits until that routine has finished.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle waiting) const noexcept {
        waiting.promise().wait = WaitKind::Routine;
        waiting.promise().awaited = state_;
    }
    void await_resume() const noexcept {}

    const std::weak_ptr<RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
template <WaitKind Kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept { routine.promise().wait = Kind; }
    void await_resume() const noexcept {}
};

template <WaitKind Kind>
struct TimedWait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept {
        routine.promise().wait = Kind;
        routine.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// `co_await NextFrame()`: resume on the next frame, after its frame steps.
inline detail::SimpleWait<WaitKind::NextFrame> NextFrame() {
    return {};
}
/// `co_await EndOfFrame()`: resume at the end of this frame.
inline detail::SimpleWait<WaitKind::EndOfFrame> EndOfFrame() {
    return {};
}
/// `co_await NextPhysicsStep()`: resume after the next physics step.
inline detail::SimpleWait<WaitKind::PhysicsStep> NextPhysicsStep() {
    return {};
}
/// `co_await WaitForSeconds(s)`: resume once `s` seconds of scaled game time have passed
/// (with one frame's granularity; never while the time scale is 0).
inline detail::TimedWait<WaitKind::ScaledSeconds> WaitForSeconds(float seconds) {
    return {seconds};
}
/// `co_await WaitForSecondsRealtime(s)`: the same in unscaled time.
inline detail::TimedWait<WaitKind::RealSeconds> WaitForSecondsRealtime(float seconds) {
    return {seconds};
}

} // namespace engine
