#pragma once

#include "engine/math/Mathf.h"
#include "engine/object/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace engine {

/// A UI picture: a sprite tinted by a colour, optionally partly filled (gauges), drawn with the
/// default UI material unless it is given one. A disabled image is not drawn.
class Image final : public Component {
public:
    Image() = default;

    /// Tint, alpha included (an opacity group above multiplies the alpha further).
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

    /// Name of the sprite shown; empty for a plain rectangle of the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

    /// Part of the sprite shown, 0..1, clamped; NaN is refused.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) {
        if (!std::isnan(amount)) {
            fillAmount_ = Mathf::Clamp01(amount);
        }
    }

    /// Whether the pointer can hit this image (the window layer's hit test reads it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    /// The material drawn with; null means the default UI material. Shared: a change to it
    /// (a scrolling texture offset) shows on every image that uses it.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

private:
    Color color_ = Color::White;
    std::string sprite_;
    float fillAmount_ = 1.0f;
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
};

} // namespace engine
