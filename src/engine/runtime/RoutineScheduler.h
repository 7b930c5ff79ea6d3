#pragma once

#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class Log;
class Time;

/// A routine the scheduler holds: its coroutine, its owner and what it waits for.
struct RoutineState {
    Routine::Handle coroutine;
    Ref<Component> owner;
    WaitKind wait = WaitKind::NextFrame;
    double until = 0.0;
    std::weak_ptr<RoutineState> awaited;
    long long suspendedFrame = 0; // frame count when it last suspended
    long long suspendedPass = 0;  // end-of-frame or physics pass when it last suspended
    bool running = false;         // inside resume(): stopping must wait until it returns
    bool finished = false;        // ended or stopped; the coroutine is freed when it is not running

    ~RoutineState();
};

/// Runs every routine of one engine at the frame points that their waits name.
class RoutineScheduler {
public:
    RoutineScheduler(Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Registers the routine and runs it at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    /// Stops every routine owned by `owner`.
    void StopAll(const Component& owner);

    /// Resumes the routines whose wait is over at this point of the frame. Next-frame waits
    /// resume only from the frame after the one they began in.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    void ResumePhysicsStep();

    std::size_t Count() const { return routines_.size(); }

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void AfterSuspend(RoutineState& state);
    void ResumeWaitersOf(const RoutineState& ended);
    template <class Due>
    void ResumeWhere(Due&& due);
    void Compact();

    Time& time_;
    Log& log_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    long long endOfFramePasses_ = 0;
    long long physicsPasses_ = 0;
};

} // namespace engine
