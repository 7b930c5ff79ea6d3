#include "engine/ui/CanvasGroup.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

#include <cmath>

namespace engine {

namespace {

// Calls visit(group) for each enabled group on `object` and up its parent chain, nearest first,
// until it returns true; returns that group or null.
template <class Visit>
const CanvasGroup* FindUp(const GameObject& object, Visit&& visit) {
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
            if (group->enabled() && visit(*group)) {
                return group;
            }
        }
    }
    return nullptr;
}

} // namespace

void CanvasGroup::SetAlpha(float alpha) {
    if (!std::isnan(alpha)) {
        alpha_ = Mathf::Clamp01(alpha);
    }
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    FindUp(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha_;
        return false;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    return FindUp(object, [](const CanvasGroup& group) { return !group.interactable_; }) == nullptr;
}

const CanvasGroup* CanvasGroup::InputBlocker(const GameObject& object) {
    return FindUp(object, [](const CanvasGroup& group) {
        return !group.interactable_ || !group.blocksRaycasts_;
    });
}

} // namespace engine
