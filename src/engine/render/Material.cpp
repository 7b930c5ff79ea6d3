/*
 * Colour properties live in one ordered map keyed by name, and the main colour is an ordinary
 * entry of it that the constructor puts there. Surface settings are kept apart from the colours
 * and pass through a per-field filter.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Material::Material(std::string name) : name_(std::move(name)) {
    colors_.emplace(kMainColor, Color::White);
}

void Material::SetColor(std::string_view property, const Color& color) {
    // The lookup compares the view directly, so a std::string is built just when a new property is
    // added.
    if (const auto found = colors_.find(property); found != colors_.end()) {
        found->second = color;
    } else {
        colors_.emplace(std::string(property), color);
    }
}

Color Material::GetColor(std::string_view property) const {
    const auto found = colors_.find(property);
    return found != colors_.end() ? found->second : Color::Clear;
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

void Material::SetSurface(const Surface& surface) {
    // Each field is judged alone: roughness 0 is stored as 0.05 and 2 as 1, while a NaN beside
    // them leaves just its own field unchanged.
    const auto set = [](float& field, float value, float low) {
        if (std::isfinite(value)) {
            field = std::clamp(value, low, 1.0f);
        }
    };
    set(surface_.metallic, surface.metallic, 0.0f);
    set(surface_.roughness, surface.roughness, 0.05f);
    set(surface_.clearCoat, surface.clearCoat, 0.0f);
    set(surface_.strata, surface.strata, 0.0f);
    set(surface_.sparkle, surface.sparkle, 0.0f);
}

} // namespace engine
