/*
 * Turns a pointer click into the button's own event, then the engine-wide press event.
 */
#include "engine/ui/Button.h"

#include "engine/ui/ButtonPresses.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
        ButtonPresses::Of(engine()).Invoke(*this);
    }
}

} // namespace engine
