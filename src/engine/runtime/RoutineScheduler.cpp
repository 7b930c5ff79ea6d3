/*
 * Runs each routine from its start to its end. Start registers a state and runs the coroutine to
 * its first wait, AfterSuspend copies what it now waits for into that state, and three passes, one
 * per frame point, pick the states that are due. The passes go through ResumeWhere, which hands
 * due states to Resume and compacts the list afterwards. Stopping and ending meet in Finish, which
 * frees the coroutine once it is not running.
 */
#include "engine/runtime/RoutineScheduler.h"

#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

RoutineState::~RoutineState() {
    if (coroutine) {
        coroutine.destroy();
    }
}

// A state that is already gone counts as finished, so a default-made handle reads as not running.
bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->finished;
}

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->coroutine = routine.Release();
    state->owner = Ref<Component>(&owner);
    if (!state->coroutine) {
        return {};
    }
    // Listed before it first runs, so that a StopAll called from inside the routine finds it. If
    // it ends without waiting, its entry stays until the next Compact.
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto state = handle.state().lock()) {
        Finish(*state);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (const auto& state : routines_) {
        if (state->owner.Get() == &owner) {
            // Flags the entry without erasing it, since this can run inside a resumed routine
            // while a pass walks the list by index.
            Finish(*state);
        }
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.finished = true;
    // A routine that stops itself (for instance by hiding its own object) is still inside
    // resume(); its frame is freed once control is back here.
    if (!state.running && state.coroutine) {
        state.coroutine.destroy();
        state.coroutine = {};
    }
}

void RoutineScheduler::Resume(RoutineState& state) {
    if (state.finished || !state.coroutine) {
        return;
    }
    // With the owner gone, the routine ends here without running another line.
    if (!state.owner) {
        Finish(state);
        return;
    }
    state.running = true;
    try {
        state.coroutine.resume();
    } catch (const std::exception& error) {
        log_.Error(std::string("Routine stopped by an error: ") + error.what());
        state.finished = true;
    } catch (...) {
        log_.Error("Routine stopped by an exception of an unknown type");
        state.finished = true;
    }
    // Cleared before Finish below, which frees the frame of a routine only when it is not running.
    state.running = false;
    if (state.coroutine.done()) {
        state.finished = true;
    }
    if (state.finished) {
        Finish(state);
        ResumeWaitersOf(state);
        return;
    }
    AfterSuspend(state);
}

// Reached from Resume only; waiters of a routine ended by Stop or StopAll are picked up by
// ResumeFrameWaits.
void RoutineScheduler::ResumeWaitersOf(const RoutineState& ended) {
    // A routine awaiting another one goes on as soon as that one ends, at the same point of the
    // frame, whatever order the two were started in.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> waiter = routines_[i];
        if (!waiter->finished && !waiter->running && waiter->wait == WaitKind::Routine &&
            waiter->awaited.lock().get() == &ended) {
            Resume(*waiter);
        }
    }
}

void RoutineScheduler::AfterSuspend(RoutineState& state) {
    auto& promise = state.coroutine.promise();
    state.wait = promise.wait;
    // Lets ResumeFrameWaits skip a wait that began in the current frame.
    state.suspendedFrame = time_.frameCount();
    switch (state.wait) {
    case WaitKind::ScaledSeconds:
        // At time 10.0 a wait of 0.5 seconds is due at 10.5.
        state.until = time_.preciseTime() + static_cast<double>(promise.seconds);
        break;
    case WaitKind::RealSeconds:
        state.until = time_.preciseUnscaledTime() + static_cast<double>(promise.seconds);
        break;
    case WaitKind::EndOfFrame:
        state.suspendedPass = endOfFramePasses_;
        break;
    case WaitKind::PhysicsStep:
        state.suspendedPass = physicsPasses_;
        break;
    case WaitKind::Routine:
        state.awaited = promise.awaited;
        break;
    case WaitKind::NextFrame:
        break;
    }
}

template <class Due>
void RoutineScheduler::ResumeWhere(Due&& due) {
    // Routines started during this pass join the list but wait for a later one.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because a resumed routine may start another and make the vector
        // reallocate.
        std::shared_ptr<RoutineState> state = routines_[i];
        if (!state->finished && due(*state)) {
            Resume(*state);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
    // Scaled time is read as of the start of the frame; the small tolerance keeps a wait of
    // exactly N frame steps from slipping a frame through rounding.
    constexpr double kTolerance = 1e-6;
    const long long frame = time_.frameCount();
    const double now = time_.preciseTime();
    const double realNow = time_.preciseUnscaledTime();
    const bool paused = time_.timeScale() == 0.0f;
    ResumeWhere([&](const RoutineState& state) {
        if (state.suspendedFrame >= frame) {
            return false;
        }
        switch (state.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            return !paused && now + kTolerance >= state.until;
        case WaitKind::RealSeconds:
            return realNow + kTolerance >= state.until;
        case WaitKind::Routine: {
            // Catches waits whose routine was stopped from outside or whose state no longer
            // exists.
            auto awaited = state.awaited.lock();
            return !awaited || awaited->finished;
        }
        case WaitKind::EndOfFrame:
        case WaitKind::PhysicsStep:
            return false;
        }
        return false;
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    // A wait made before this pass carries the old count, say 3, and 3 <= 3 resumes it. One made
    // during the pass carries 4 and is left for the next.
    const long long pass = endOfFramePasses_++;
    ResumeWhere([&](const RoutineState& state) {
        return state.wait == WaitKind::EndOfFrame && state.suspendedPass <= pass;
    });
}

void RoutineScheduler::ResumePhysicsStep() {
    const long long pass = physicsPasses_++;
    ResumeWhere([&](const RoutineState& state) {
        return state.wait == WaitKind::PhysicsStep && state.suspendedPass <= pass;
    });
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& state) {
        // A routine still inside resume() keeps its entry until a later pass.
        return state->finished && !state->running;
    });
}

} // namespace engine
