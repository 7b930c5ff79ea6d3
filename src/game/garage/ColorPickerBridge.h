#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/render/Color.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace kit::colorpicker {
class ColorPickerWidget;
}

namespace game {

/// Ties a lobby colour picker to the body material of the car on show
/// (`ColorSelector::IdOfCar`): every colour the picker reports recolours that car's material.
///
/// The material is looked up afresh for every colour, so after stepping to another car the
/// picker edits the car now on show. An index outside `mat` changes nothing, with an error line.
class ColorPickerBridge final : public engine::Component {
public:
    /// When true, the picker starts with the colour of the material (the picker clamps it
    /// to 0..1 and keeps its own value for a NaN channel).
    bool getStartingColorFromMaterial = false;
    /// The picker listened to.
    engine::Ref<kit::colorpicker::ColorPickerWidget> picker;
    /// The material last edited (the car on show when the bridge started, then at each change).
    std::shared_ptr<engine::Material> material;
    /// Body material of each car, by car index (shared assets).
    std::vector<std::shared_ptr<engine::Material>> mat;

    /// Takes the material of the car on show, starts the picker on its colour if asked, and
    /// listens to the picker.
    void Start() override;
    /// The picker's colour-changed: the main colour of the car on show's material becomes `c`.
    void OnChangeColor(engine::Color c);

private:
    // `mat[IdOfCar]`, or null with an error line.
    std::shared_ptr<engine::Material> CarMaterial();
};

} // namespace game
