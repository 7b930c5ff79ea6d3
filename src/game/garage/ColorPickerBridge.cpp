/*
 * Passes colours from a picker widget to the body material of the car now selected. Start may
 * first push the material's colour into the picker, then subscribes; after that each reported
 * colour goes through OnChangeColor, which looks the material up again through CarMaterial.
 */
#include "game/garage/ColorPickerBridge.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "game/garage/ColorSelector.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <cstddef>
#include <string>

namespace game {

void ColorPickerBridge::Start() {
    // Finding no material does not end the start step: the listener is still added, because a car
    // selected later may have one.
    if (std::shared_ptr<engine::Material> found = CarMaterial()) {
        material = std::move(found);
        if (getStartingColorFromMaterial && picker) {
            // Before listening, so the bridge does not hear its own start.
            picker->SetColor(material->color());
        }
    }
    if (!picker) {
        log().Error("ColorPickerBridge: picker is not set");
        return;
    }
    // The bridge is passed as the listener's owner, and the callback also holds a Ref to it, so a
    // call after the bridge is gone does nothing.
    picker->onColorChanged.AddListener(
        engine::Ref<engine::Object>(this),
        [self = engine::Ref<ColorPickerBridge>(this)](float r, float g, float b, float a) {
            if (ColorPickerBridge* live = self.Get()) {
                live->OnChangeColor(engine::Color(r, g, b, a));
            }
        });
}

void ColorPickerBridge::OnChangeColor(engine::Color c) {
    // On failure the last edited material stays in the field, unchanged.
    std::shared_ptr<engine::Material> found = CarMaterial();
    if (!found) {
        return;
    }
    material = std::move(found);
    material->SetColor(c);
}

std::shared_ptr<engine::Material> ColorPickerBridge::CarMaterial() {
    const int id = ColorSelector::IdOfCar(engine());
    // With 3 materials, ids 0 to 2 pass and id 3 gives null.
    if (id < 0 || static_cast<std::size_t>(id) >= mat.size()) {
        log().Error("ColorPickerBridge: car " + std::to_string(id) + " has no material (mat has " +
                    std::to_string(mat.size()) + ")");
        return nullptr;
    }
    const std::shared_ptr<engine::Material>& found = mat[static_cast<std::size_t>(id)];
    if (!found) {
        log().Error("ColorPickerBridge: mat entry " + std::to_string(id) + " has no material");
    }
    return found;
}

} // namespace game
