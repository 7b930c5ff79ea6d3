/*
 * Translates the presses, moves and releases of one pointer into engine input. Press hit-tests the
 * interface and keeps the receiver, and Move and Release address that same object until the
 * pointer lifts. Widget events are queued as closures that look the object up again when they run,
 * because it may be gone by then, while the primary-pointer state is set at once. Release and
 * FrameDone share two flags that put off clearing that state until a frame has run with the press.
 */
#include "app/window/PointerRouter.h"

#include "app/window/UiLayout.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInput.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <vector>

namespace app::window {

namespace {

// Delivers `hook` to every enabled component of `object` with a pointer event at `point`, as
// `UiInput` delivers its own events (the list first, each checked again before its turn), for
// the two cases its events cannot express: a press whose position matters, and the click on an
// object that handles pointers without a widget.
template <class Hook>
void DeliverAt(engine::GameObject& object, const engine::Vector2& point, Hook hook) {
    if (!engine::UiInput::CanReceiveInput(object)) {
        return;
    }
    // A hook may add or remove components, so the loop walks its own list and not the object's.
    std::vector<engine::Ref<engine::Component>> targets;
    targets.reserve(object.components().size());
    for (const auto& component : object.components()) {
        targets.emplace_back(component.get());
    }
    const engine::PointerEvent event{point, engine::Vector2::Zero, 0};
    for (const engine::Ref<engine::Component>& target : targets) {
        if (target && target->isActiveAndEnabled()) {
            hook(*target, event);
        }
    }
}

bool HasWidget(const engine::GameObject& object) {
    return object.GetComponent<engine::Selectable>() != nullptr;
}

} // namespace

void PointerRouter::Press(const engine::Vector2& point) {
    if (held_) {
        return;
    }
    held_ = true;
    pressedSinceFrame_ = true;
    // A release still waiting from a tap before this frame is dropped; otherwise FrameDone would
    // treat the earlier tap as unfinished business during the new press.
    releaseAfterFrame_ = false;
    engine_.input().SetPrimaryPointer(true);
    const Hit hit = HitTest(CollectUi(engine_), point);
    target_ = hit.receiver;
    if (hit.receiver == nullptr) {
        return;
    }
    engine_.QueueInput([target = target_, point] {
        engine::GameObject* live = target.Get();
        if (live == nullptr) {
            return;
        }
        if (live->GetComponent<kit::colorpicker::ColorPickerWidget>() != nullptr) {
            DeliverAt(*live, point, [](engine::Component& c, const engine::PointerEvent& e) {
                c.OnPointerDown(e);
            });
        } else {
            engine::UiInput::PointerDown(*live);
        }
    });
}

void PointerRouter::Move(const engine::Vector2& delta) {
    if (!held_ || !target_) {
        return;
    }
    engine_.QueueInput([target = target_, delta] {
        if (engine::GameObject* live = target.Get()) {
            engine::UiInput::Drag(*live, delta);
        }
    });
}

void PointerRouter::Release(const engine::Vector2& point) {
    if (!held_) {
        return;
    }
    held_ = false;
    // Clearing the state now would hide the tap from the coming frame, so it stays down until
    // FrameDone.
    if (pressedSinceFrame_) {
        releaseAfterFrame_ = true;
    } else {
        engine_.input().SetPrimaryPointer(false);
    }
    engine::GameObject* pressed = target_.Get();
    target_ = nullptr;
    if (pressed == nullptr) {
        return;
    }
    // Decided at the release and not inside the closure, so a change in the interface before the
    // next frame does not alter whether this was a click.
    const bool over = HitTest(CollectUi(engine_), point).receiver == pressed;
    engine_.QueueInput([target = engine::Ref<engine::GameObject>(pressed), over, point] {
        engine::GameObject* live = target.Get();
        if (live == nullptr) {
            return;
        }
        if (!over) {
            // Lifted elsewhere: the widget lets go without a click.
            for (engine::Selectable* widget : live->GetComponents<engine::Selectable>()) {
                widget->CancelPress();
            }
        }
        // Comes after CancelPress, so widgets have already let go when the pointer-up reaches
        // them.
        engine::UiInput::PointerUp(*live);
        // An object without a Selectable gets its click here; one that has it is served by
        // PointerUp alone.
        if (over && !HasWidget(*live)) {
            DeliverAt(*live, point, [](engine::Component& c, const engine::PointerEvent& e) {
                c.OnPointerClick(e);
            });
        }
    });
}

void PointerRouter::FrameDone() {
    // A frame has now seen the press, so from here on a release clears the state at once.
    pressedSinceFrame_ = false;
    if (releaseAfterFrame_) {
        releaseAfterFrame_ = false;
        if (!held_) {
            engine_.input().SetPrimaryPointer(false);
        }
    }
}

} // namespace app::window
