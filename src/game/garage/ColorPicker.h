#pragma once

#include "engine/object/Component.h"
#include "engine/render/Color.h"
#include "game/garage/ColorLoader.h"

#include <vector>

namespace game {

/// The lobby's preset palette chooser: saves the palette index chosen for the car in "CarID"
/// and paints the car on show (the `ColorLoader` on the object tagged "Player") at once.
class ColorPicker final : public engine::Component {
public:
    /// The palette, by index; the same list as the cars' `ColorLoader`s.
    std::vector<engine::Color> Colors = ColorLoader::StockPalette();

    /// Bound to the palette buttons with their index. `id` is saved whatever it is; the car is
    /// painted only when the palette has that entry (otherwise an error line says so).
    void SetColor(int id);
};

} // namespace game
