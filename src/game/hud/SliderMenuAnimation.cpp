/*
 * Flips the menu and its door panel between shown and hidden, reading the current state from the
 * animator or the object itself, so no separate copy can drift from what is displayed.
 */
#include "game/hud/SliderMenuAnimation.h"

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"

namespace game {

void SliderMenuAnimation::ShowHideMenu() {
    engine::GameObject* menu = PanelMenu.Get();
    engine::Animator* animator = menu != nullptr ? menu->GetComponent<engine::Animator>() : nullptr;
    if (animator == nullptr) {
        return;
    }
    const bool shown = animator->GetBool(kShowParameter);
    // Opening the menu leaves the door panel as it was.
    if (shown) {
        if (engine::GameObject* doors = OpenDoorPanel.Get()) {
            doors->SetActive(false);
        }
    }
    animator->SetBool(kShowParameter, !shown);
}

void SliderMenuAnimation::ShowHideOpenDoorPanel() {
    engine::GameObject& doors = *OpenDoorPanel;
    doors.SetActive(!doors.activeSelf());
}

} // namespace game
