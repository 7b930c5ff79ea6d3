// The paint operations of the tuning garage: the body and rim pickers recolour the car's shared
// paint materials at once, and only the save button stores the colours. Leaving without saving
// keeps the new colours on the materials for the rest of the run, but the next load of the car
// paints the saved ones again.

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/garage/LoaderSystem.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <cstddef>
#include <string>

namespace game {

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

// Material `index` of `list`, or null with an error line (a car without that material, or an
// empty entry, is a content error).
engine::Material* PaintMaterial(engine::Log& log, const Materials& list, const char* field,
                                std::size_t index) {
    if (index >= list.size()) {
        log.Error(std::string("LoaderSystem: ") + field + " has no material " +
                  std::to_string(index) + " (it has " + std::to_string(list.size()) + ")");
        return nullptr;
    }
    engine::Material* material = list[index].get();
    if (material == nullptr) {
        log.Error(std::string("LoaderSystem: ") + field + " entry " + std::to_string(index) +
                  " has no material");
    }
    return material;
}

void Recolour(engine::Log& log, const Materials& list, const char* field, std::size_t index,
              const engine::Color& clr) {
    if (engine::Material* material = PaintMaterial(log, list, field, index)) {
        material->SetColor(engine::Material::kMainColor, clr);
    }
}

} // namespace

void LoaderSystem::ChangeColorKuzov1(engine::Color clr) {
    Recolour(log(), kuzov, "kuzov", 0, clr);
}

void LoaderSystem::ChangeColorKuzov2(engine::Color clr) {
    Recolour(log(), kuzov, "kuzov", 1, clr);
}

void LoaderSystem::ChangeColorDiski1(engine::Color clr) {
    Recolour(log(), diski, "diski", 0, clr);
}

void LoaderSystem::ChangeColorDiski2(engine::Color clr) {
    Recolour(log(), diski, "diski", 1, clr);
}

void LoaderSystem::SaveColorButton() {
    engine::PrefStore& prefs = engine().prefs();
    const int car = Car();
    struct Slot {
        const Materials& list;
        const char* field;
        std::size_t index;
        state::PaintPart part;
    };
    // The second material of a list is saved only when the car has exactly two, so a car with
    // one never writes the keys of a second.
    const Slot slots[] = {{kuzov, "kuzov", 0, state::PaintPart::Color},
                          {kuzov, "kuzov", 1, state::PaintPart::Color1},
                          {diski, "diski", 0, state::PaintPart::Diski},
                          {diski, "diski", 1, state::PaintPart::Diski1}};
    for (const Slot& slot : slots) {
        if (slot.index == 1 && slot.list.size() != 2) {
            continue;
        }
        if (const engine::Material* material =
                PaintMaterial(log(), slot.list, slot.field, slot.index)) {
            SaveColor(prefs, material->GetColor(engine::Material::kMainColor), car, slot.part);
        }
    }
    prefs.Save();
}

void LoaderSystem::SaveColor(engine::PrefStore& prefs, engine::Color color, int car,
                             state::PaintPart part) {
    state::Write(prefs, state::CarPaint(car, part, state::Rgb::R), color.r);
    state::Write(prefs, state::CarPaint(car, part, state::Rgb::G), color.g);
    state::Write(prefs, state::CarPaint(car, part, state::Rgb::B), color.b);
    prefs.Save();
}

engine::Color LoaderSystem::GetColor(const engine::PrefStore& prefs, int car,
                                     state::PaintPart part) {
    // Unlike the car's own reader, which treats unsaved paint as white, this one reads 0.0.
    const auto channel = [&](state::Rgb rgb) {
        return state::Read(prefs, state::BuiltFloatKey{state::CarPaint(car, part, rgb).name, 0.0f});
    };
    return {channel(state::Rgb::R), channel(state::Rgb::G), channel(state::Rgb::B), 1.0f};
}

} // namespace game
