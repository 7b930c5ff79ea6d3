#pragma once

#include "engine/object/Component.h"
#include "engine/render/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace game {

/// On a car model: paints `mat` with the palette colour chosen for the car ("CarColor" + the
/// car's index) when the car starts, in every scene.
///
/// Only the palette indices 0 to 7 paint; any other saved index leaves the material as it is. An
/// index the palette is too short for changes nothing either, with an error line.
class ColorLoader final : public engine::Component {
public:
    /// Highest palette index that paints: the palette has at most 8 usable colours.
    static constexpr int kLastUsable = 7;

    /// The palette the lobby's preset chooser offers; index 0 is the stock colour, so a car
    /// never given a palette colour (the key reads 0) shows it.
    static const std::vector<engine::Color>& StockPalette();

    /// The palette, by index.
    std::vector<engine::Color> Colors = StockPalette();
    /// The painted material (shared by every instance of the car).
    std::shared_ptr<engine::Material> mat;
    /// The car's index as text, joined unchanged into "CarColor" + `CarID`.
    std::string CarID;

    void Start() override;
};

} // namespace game
