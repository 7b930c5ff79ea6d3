/*
 * Plays pointer input on an object: checks that it can receive input, builds an event and calls
 * the matching hook on its components. PointerUp and Click share Release, which decides whether
 * the release counts as a click. The link between press and release is the press state kept by the
 * widgets themselves, not anything stored here. SlideTo calls no hooks and sets the widget's value
 * directly.
 */
#include "engine/ui/UiInput.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

#include <utility>
#include <vector>

namespace engine::UiInput {

namespace {

// The constant false lets a caller refuse and give its reason in one return statement.
bool Refuse(std::string* whyNot, std::string reason) {
    if (whyNot != nullptr) {
        *whyNot = std::move(reason);
    }
    return false;
}

std::string Quoted(const GameObject& object) {
    return "'" + object.name() + "'";
}

PointerEvent EventOn(const GameObject& object, const Vector2& delta = Vector2::Zero) {
    return PointerEvent{UiRect::ScreenArea(object).Center(), delta, 0};
}

// Calls hook(component) on every enabled component of the object. The list is taken first, as
// a hook may add components; each is checked again just before its turn, as a hook may disable
// or hide things.
template <class Hook>
void Deliver(GameObject& object, Hook&& hook) {
    // Held as Ref, so a component destroyed by an earlier hook tests false and is skipped.
    std::vector<Ref<Component>> targets;
    targets.reserve(object.components().size());
    for (const auto& component : object.components()) {
        targets.emplace_back(component.get());
    }
    for (const Ref<Component>& target : targets) {
        if (target && target->isActiveAndEnabled()) {
            hook(*target);
        }
    }
}

bool AnyPressed(const GameObject& object) {
    for (const Selectable* widget : object.GetComponents<Selectable>()) {
        if (widget->IsPressed()) {
            return true;
        }
    }
    return false;
}

bool Release(GameObject& object, bool clickWithoutPress, std::string* whyNot) {
    // Read before OnPointerUp is delivered, because that hook clears the press and no click would
    // follow.
    const bool pressed = AnyPressed(object);
    if (!CanReceiveInput(object, whyNot)) {
        for (Selectable* widget : object.GetComponents<Selectable>()) {
            widget->CancelPress();
        }
        return false;
    }
    const PointerEvent event = EventOn(object);
    Deliver(object, [&](Component& c) { c.OnPointerUp(event); });
    // A widget that lost its press since the pointer went down, say by being made non-interactable
    // and back, gets the release but no click.
    if (pressed || clickWithoutPress) {
        Deliver(object, [&](Component& c) { c.OnPointerClick(event); });
    }
    return true;
}

} // namespace

bool CanReceiveInput(const GameObject& object, std::string* whyNot) {
    if (!object.activeInHierarchy()) {
        return Refuse(whyNot, Quoted(object) + (object.activeSelf() ? " is under a hidden parent"
                                                                    : " is hidden"));
    }
    // One disabled or non-interactable widget refuses input for the whole object; an object
    // without widgets passes this loop.
    for (const Selectable* widget : object.GetComponents<Selectable>()) {
        if (!widget->enabled()) {
            return Refuse(whyNot, Quoted(object) + " has its widget disabled");
        }
        if (!widget->interactable()) {
            return Refuse(whyNot, Quoted(object) + " is not interactable");
        }
    }
    if (const CanvasGroup* group = CanvasGroup::InputBlocker(object)) {
        return Refuse(whyNot, Quoted(object) + " is under the opacity group " +
                                  Quoted(group->gameObject()) +
                                  (group->interactable() ? ", which lets the pointer through"
                                                         : ", which is not interactable"));
    }
    return true;
}

bool PointerDown(GameObject& object, std::string* whyNot) {
    if (!CanReceiveInput(object, whyNot)) {
        return false;
    }
    const PointerEvent event = EventOn(object);
    Deliver(object, [&](Component& c) { c.OnPointerDown(event); });
    return true;
}

bool PointerUp(GameObject& object, std::string* whyNot) {
    return Release(object, false, whyNot);
}

bool Click(GameObject& object, std::string* whyNot) {
    // Without a widget there is no press state for Release to find, so the click has to be forced.
    // Looked up before the press, as its hooks may change the components.
    const bool hasWidget = object.GetComponent<Selectable>() != nullptr;
    if (!PointerDown(object, whyNot)) {
        return false;
    }
    // Release checks the object again: if a down hook hid it, Click returns false with a reason
    // although the down hooks have run.
    return Release(object, !hasWidget, whyNot);
}

bool Drag(GameObject& object, const Vector2& delta, std::string* whyNot) {
    if (!CanReceiveInput(object, whyNot)) {
        return false;
    }
    const PointerEvent event = EventOn(object, delta);
    Deliver(object, [&](Component& c) { c.OnDrag(event); });
    return true;
}

bool SlideTo(GameObject& object, float value, std::string* whyNot) {
    if (!CanReceiveInput(object, whyNot)) {
        return false;
    }
    // The slider is tried first, so on an object with both only the slider moves. SetValue also
    // forgets the position of a drag in progress.
    if (Slider* slider = object.GetComponent<Slider>()) {
        slider->SetValue(value);
        return true;
    }
    if (Scrollbar* scrollbar = object.GetComponent<Scrollbar>()) {
        scrollbar->SetValue(value);
        return true;
    }
    return Refuse(whyNot, Quoted(object) + " has no slider or scrollbar");
}

} // namespace engine::UiInput
