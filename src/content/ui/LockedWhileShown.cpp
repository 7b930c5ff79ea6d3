/*
 * Rewrites the widgets' interactable state on every update, overriding other writers; an empty
 * marker leaves them unlocked.
 */
#include "content/ui/LockedWhileShown.h"

namespace content::ui {

void LockedWhileShown::Update() {
    const bool locked = marker && marker->activeInHierarchy();
    for (const engine::Ref<engine::Selectable>& widget : widgets) {
        if (widget) {
            widget->SetInteractable(!locked);
        }
    }
}

} // namespace content::ui
