#pragma once

#include "engine/object/Component.h"

namespace engine {

class GameObject;

/// An opacity group: fades, and can lock, everything on its object and below it.
///
/// Its alpha multiplies the alpha of every graphic in its subtree (nested groups multiply).
/// A group that is not interactable makes every widget below it non-interactable; one that does
/// not block raycasts lets the pointer through, so nothing below it receives pointer input.
/// A transparent group still receives input unless it says otherwise. A disabled group has no
/// effect.
class CanvasGroup final : public Component {
public:
    CanvasGroup() = default;

    /// 0..1, clamped; NaN is refused.
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

    /// The product of the alphas of the enabled groups on `object` and its parents (1 with none).
    static float EffectiveAlpha(const GameObject& object);
    /// Whether no enabled group on `object` or its parents is non-interactable.
    static bool AllowsInteraction(const GameObject& object);
    /// The nearest enabled group on `object` or its parents that keeps pointer input from it
    /// (not interactable, or not blocking raycasts); null when there is none.
    static const CanvasGroup* InputBlocker(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

} // namespace engine
