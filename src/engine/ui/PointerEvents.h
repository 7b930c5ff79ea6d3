#pragma once

#include "engine/object/Component.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

/// Bindable pointer events of an object: each hook the input path delivers to the object is
/// raised as an event, so a scene can bind, say, a handle's pointer down to a component
/// elsewhere without writing a component for it.
class PointerEvents final : public Component {
public:
    PointerEvents() = default;

    Event<const PointerEvent&> onPointerDown;
    Event<const PointerEvent&> onPointerUp;
    Event<const PointerEvent&> onPointerClick;
    Event<const PointerEvent&> onDrag;

    void OnPointerDown(const PointerEvent& event) override { onPointerDown.Invoke(event); }
    void OnPointerUp(const PointerEvent& event) override { onPointerUp.Invoke(event); }
    void OnPointerClick(const PointerEvent& event) override { onPointerClick.Invoke(event); }
    void OnDrag(const PointerEvent& event) override { onDrag.Invoke(event); }
};

} // namespace engine
