/*
 * Saves a palette choice for the current car, then paints the car on show through the material
 * held by its ColorLoader. Saving and painting are separate steps, so a failed paint still leaves
 * the choice stored.
 */
#include "game/garage/ColorPicker.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"

#include <cstddef>
#include <string>

namespace game {

void ColorPicker::SetColor(int id) {
    engine::PrefStore& prefs = engine().prefs();
    // Written before the checks below, so the choice is kept even when no car is on show. The
    // car's number is itself read from the store.
    state::Write(prefs, state::CarColor(state::Read(prefs, state::CarID)), id);

    engine::GameObject* car = engine().FindWithTag(kit::tag::kPlayer);
    ColorLoader* loader = car != nullptr ? car->GetComponentInChildren<ColorLoader>() : nullptr;
    if (loader == nullptr) {
        log().Error("ColorPicker: no car with a palette loader is on show");
        return;
    }
    // Checked against this chooser's own palette, not the loader's, since the colour is taken from
    // here.
    if (id < 0 || static_cast<std::size_t>(id) >= Colors.size()) {
        log().Error("ColorPicker: no palette colour " + std::to_string(id) + " (the palette has " +
                    std::to_string(Colors.size()) + ")");
        return;
    }
    if (!loader->mat) {
        log().Error("ColorPicker: the car on show has no palette material");
        return;
    }
    loader->mat->SetColor(Colors[static_cast<std::size_t>(id)]);
}

} // namespace game
