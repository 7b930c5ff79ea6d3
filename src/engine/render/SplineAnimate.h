#pragma once

#include "engine/math/Spline.h"
#include "engine/object/Component.h"
#include "engine/ui/Event.h"

#include <memory>

namespace engine {

/// Moves its object along a path by an elapsed time that its owner sets: the object stands at
/// the point `elapsedTime / duration` of the way along (in its parent's space), turned to face
/// along the path with its up kept up.
///
/// It never advances by itself, so the object stays where it was put until the next
/// `SetElapsedTime`.
class SplineAnimate final : public Component {
public:
    enum class Loop {
        /// The path is walked once: past its duration the object stays at the end.
        Once,
        /// The path is walked again from its start each duration.
        Repeat,
    };

    SplineAnimate() = default;

    // ---- Scene-set fields ----
    /// The path; null for none, which `SetElapsedTime` refuses.
    std::shared_ptr<const Spline> path;
    /// Seconds for one walk of the path at its authored speed (more than 0).
    float duration = 10.0f;
    Loop loop = Loop::Once;

    /// Raised when an elapsed time set on a `Once` path first reaches its duration.
    Event<> onCompleted;

    float elapsedTime() const { return elapsedTime_; }
    /// Places the object `seconds` into the walk. Throws, leaving the object where it was, when
    /// there is no path or it has no length, or `seconds` or the duration is not a finite
    /// number the walk can use.
    void SetElapsedTime(float seconds);

private:
    float elapsedTime_ = 0.0f;
};

} // namespace engine
