#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Color.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// Surface settings drawn by renderers and UI images: colour properties by name, a main texture
/// and its offset and scale.
///
/// Materials are assets, shared: renderers hold them through `std::shared_ptr<Material>`, so a
/// change made through one holder shows on every renderer that uses the same material for the
/// rest of the run. A copy is an independent material (that is how a renderer's own instance is
/// made, see `Renderer::material`).
class Material {
public:
    /// The property that is the main colour; `color()` and `SetColor(c)` read and write it.
    static constexpr std::string_view kMainColor = "_BaseColor";

    /// A material with a white main colour and no texture.
    explicit Material(std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// The main colour (the `kMainColor` property).
    Color color() const { return GetColor(kMainColor); }
    void SetColor(const Color& color) { SetColor(kMainColor, color); }

    /// Sets a named colour property, adding it when the material has none of that name.
    void SetColor(std::string_view property, const Color& color);
    /// The named colour; transparent black when the material has no such property.
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    /// Name of the main texture; empty for none.
    const std::string& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::string name) { mainTexture_ = std::move(name); }
    /// Offset of the main texture in texture units (1 = one whole repeat).
    const Vector2& mainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(const Vector2& offset) { mainTextureOffset_ = offset; }
    /// Repeats of the main texture across the surface.
    const Vector2& mainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(const Vector2& scale) { mainTextureScale_ = scale; }
    /// The colour the main texture shows (white for none). We draw no texture images, so a
    /// surface shows this colour tinted by the main colour, as a textured surface shows its
    /// texture tinted: painting white gives the texture's own colour.
    const Color& textureColor() const { return textureColor_; }
    void SetTextureColor(const Color& color) { textureColor_ = color; }
    /// Light the surface gives off by itself, whatever lights it (a lamp's glow); black for
    /// none. Not tinted by the main colour, so repainting a car leaves its lamps alone.
    const Color& emission() const { return emission_; }
    void SetEmission(const Color& color) { emission_ = color; }

    /// How the surface answers light. The defaults are a plain painted or plastered surface,
    /// which is what every material without settings of its own is drawn as.
    struct Surface {
        /// 0 a dielectric (diffuse colour, white highlights), 1 a metal (no diffuse, highlights
        /// and reflections in the main colour). Clamped to [0, 1] on set.
        float metallic = 0.0f;
        /// 0 a mirror to 1 fully matte. Clamped to [0.05, 1] on set: a perfect mirror's
        /// highlight is too small to land on any pixel.
        float roughness = 0.55f;
        /// Strength of a glossy lacquer over the base (car paint), 0 to 1. Clamped on set.
        float clearCoat = 0.0f;
        /// Strength of layered bands across the surface where it is steep (rock strata), 0 to
        /// 1. Clamped on set. Drawn from quality level 1 up.
        float strata = 0.0f;
        /// Strength of the glints of ice crystals that catch the sun as the eye moves (snow),
        /// 0 to 1. Clamped on set. Drawn from quality level 1 up; a surface with strata shows
        /// those instead.
        float sparkle = 0.0f;
    };
    const Surface& surface() const { return surface_; }
    /// Non-finite values leave the field as it was.
    void SetSurface(const Surface& surface);

private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    std::string mainTexture_;
    Vector2 mainTextureOffset_ = Vector2::Zero;
    Vector2 mainTextureScale_ = Vector2::One;
    Color textureColor_ = Color::White;
    Surface surface_;
    Color emission_ = Color::Black;
};

} // namespace engine
