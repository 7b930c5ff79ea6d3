#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

/// The two toggles of the driving HUD's menu: the animated menu panel (its animation state
/// machine's boolean "show" plays its show or hide animation) and the door panel inside it.
class SliderMenuAnimation final : public engine::Component {
public:
    static constexpr std::string_view kShowParameter = "show";

    engine::Ref<engine::GameObject> PanelMenu;
    engine::Ref<engine::GameObject> OpenDoorPanel;

    /// Opens or closes the menu; closing it closes the door panel too. A menu without an
    /// animation state machine is left alone.
    void ShowHideMenu();
    /// Shows the door panel if it is hidden, hides it otherwise.
    void ShowHideOpenDoorPanel();
};

} // namespace game
