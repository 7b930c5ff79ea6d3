/*
 * Tests each direct child of the strip against the screen's width every frame and switches its
 * opacity group to match.
 */
#include "content/ui/OnScreenCards.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace content::ui {

void OnScreenCards::Update() {
    const engine::Vector2 screen = engine::UiRect::kReferenceResolution;
    engine::Transform& strip = transform();
    for (int i = 0; i < strip.childCount(); ++i) {
        engine::GameObject& card = strip.GetChild(i)->gameObject();
        const engine::UiRect::Area area = engine::UiRect::ScreenArea(card);
        // Only the horizontal extent counts: on a 1920 wide screen a 300 wide card at x 1700 ends
        // at 2000 and is hidden.
        const bool onScreen = area.min.x >= 0.0f && area.min.x + area.size.x <= screen.x;
        auto* group = card.GetComponent<engine::CanvasGroup>();
        if (group == nullptr) {
            // A card that has never left the screen needs no group.
            if (onScreen) {
                continue;
            }
            group = card.AddComponent<engine::CanvasGroup>();
        }
        group->SetAlpha(onScreen ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(onScreen);
        group->SetInteractable(onScreen);
    }
}

} // namespace content::ui
