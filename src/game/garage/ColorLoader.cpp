/*
 * Reads the palette index saved for this car and paints the shared material with that colour at
 * start. Checks run from the index to the palette to the material, and a failed one returns before
 * anything is painted.
 */
#include "game/garage/ColorLoader.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <cstddef>
#include <string>

namespace game {

// Built on the first call and shared afterwards; components copy it into their own Colors, so
// editing one palette leaves the others alone.
const std::vector<engine::Color>& ColorLoader::StockPalette() {
    // Graphite first (the stock trim), then the accent colours of the chooser.
    static const std::vector<engine::Color> palette = {
        {0.16f, 0.16f, 0.17f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.80f, 0.06f, 0.06f, 1.0f},
        {0.98f, 0.55f, 0.05f, 1.0f}, {0.98f, 0.85f, 0.08f, 1.0f}, {0.15f, 0.70f, 0.25f, 1.0f},
        {0.10f, 0.35f, 0.90f, 1.0f}, {0.55f, 0.20f, 0.75f, 1.0f}};
    return palette;
}

void ColorLoader::Start() {
    const int v = state::Read(engine().prefs(), state::CarColorByText(CarID));
    // An index outside 0 to 7 is a quiet exit, not an error. In a palette of 5, index 6 passes
    // here and is reported by the next check.
    if (v < 0 || v > kLastUsable) {
        return;
    }
    if (static_cast<std::size_t>(v) >= Colors.size()) {
        log().Error("ColorLoader: palette colour " + std::to_string(v) + " of car '" + CarID +
                    "' is missing (the palette has " + std::to_string(Colors.size()) + ")");
        return;
    }
    if (!mat) {
        log().Error("ColorLoader: car '" + CarID + "' has no palette material");
        return;
    }
    mat->SetColor(Colors[static_cast<std::size_t>(v)]);
}

} // namespace game
