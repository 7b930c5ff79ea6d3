#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

namespace engine {
class Engine;
}

namespace app::window {

/// Turns one pointer (the mouse, or the first finger on a touch screen) into the engine's
/// pointer input: the primary-pointer state, and the widget events of `engine::UiInput`, queued
/// for the next frame's input point.
///
/// A press hit-tests the interface as it was drawn last (`HitTest`) and remembers the receiver;
/// moves while held drag it (whatever lies under the pointer by then), and the release lifts
/// the pointer from it, which is a click when the pointer is still over the same receiver. A
/// press on nothing, or on something that cannot take input, still holds the primary pointer
/// (the garage's swipe menu reads it) but reaches no widget.
///
/// A press lands where it is: a colour picker gets the pointer's real position, as it picks
/// there; every other widget gets `UiInput`'s event, which names its area's centre.
///
/// The events arrive between frames. A pointer pressed and released before a frame ran counts
/// as held during that frame, so a quick tap is not lost; call `FrameDone` after each frame.
class PointerRouter {
public:
    /// `engine` must outlive the router.
    explicit PointerRouter(engine::Engine& engine) : engine_(engine) {}

    /// The pointer went down at `point` (reference pixels, y up). Ignored while already held.
    void Press(const engine::Vector2& point);
    /// The held pointer moved by `delta` reference pixels. Ignored while not held.
    void Move(const engine::Vector2& delta);
    /// The pointer went up at `point`. Ignored while not held.
    void Release(const engine::Vector2& point);
    /// A frame has run with the events so far.
    void FrameDone();

    bool held() const { return held_; }
    /// The object the current press reaches; null when not held, or the press reached none.
    engine::GameObject* target() const { return target_.Get(); }

private:
    engine::Engine& engine_;
    engine::Ref<engine::GameObject> target_;
    bool held_ = false;
    bool pressedSinceFrame_ = false;
    bool releaseAfterFrame_ = false;
};

} // namespace app::window
