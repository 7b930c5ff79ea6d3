#include "content/garage/GarageParts.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/garage/CameraTuning.h"
#include "kit/camera/FreeLookCamera.h"

#include <cstddef>

namespace content::garage {

// The camera swing: every category button also swings the orbiting camera to the car's preset
// view of that category, next to opening the category's panel.
void BuildGaragePresentation(GarageParts& parts) {
    engine::GameObject* host = parts.engine.CreateObject("CameraTuning", parts.world);
    auto* swing = host->AddComponent<game::CameraTuning>();
    swing->mainCamera = parts.freeLook;
    for (std::size_t category = 0; category < parts.categoryButtons.size(); ++category) {
        if (engine::Button* button = parts.categoryButtons[category]) {
            ui::OnClick(button, swing, &game::CameraTuning::SelectAngle,
                        static_cast<int>(category));
        }
    }
}

} // namespace content::garage
