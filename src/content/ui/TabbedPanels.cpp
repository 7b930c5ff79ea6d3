/*
 * Finds the panel with the highest sibling index each frame, then sets every panel's opacity and
 * tab marker from that result. `front_` carries the choice to the next frame, which is how a
 * change is noticed.
 */
#include "content/ui/TabbedPanels.h"

#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace content::ui {

void TabbedPanels::Update() {
    engine::GameObject* front = nullptr;
    int frontIndex = -1;
    for (const engine::Ref<engine::GameObject>& panel : panels) {
        if (panel && panel->transform().GetSiblingIndex() > frontIndex) {
            frontIndex = panel->transform().GetSiblingIndex();
            front = panel.Get();
        }
    }
    const float step = engine().time().unscaledDeltaTime() / kFadeSeconds;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        engine::GameObject* panel = panels[i].Get();
        if (panel == nullptr) {
            continue;
        }
        auto* group = panel->GetComponent<engine::CanvasGroup>();
        if (group == nullptr) {
            group = panel->AddComponent<engine::CanvasGroup>();
        }
        // With no live panel `front` stays null, and null panels were skipped above, so nothing
        // matches by accident.
        const bool shown = panel == front;
        if (!shown) {
            group->SetAlpha(0.0f);
        } else if (front != front_.Get()) {
            group->SetAlpha(0.0f);
        } else {
            // A frame of 0.018 s adds 0.1, so the fade takes about ten frames.
            group->SetAlpha(std::min(1.0f, group->alpha() + step));
        }
        if (i < markers.size() && markers[i]) {
            markers[i]->SetActive(shown);
        }
    }
    front_ = front;
}

} // namespace content::ui
