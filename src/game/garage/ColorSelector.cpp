/*
 * Keeps the lobby paint of the cars in the preference store and switches the colour panels. Awake
 * seeds white body colours on the first run, then loads saved colours into three material lists;
 * ConcretniySave copies the materials' colours back and flushes the store. Both directions walk
 * the lists through Entry, which tells a list that is too short from an empty slot. The selected
 * car index lives in the engine's session, so other components share it.
 */
#include "game/garage/ColorSelector.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"
#include "game/state/Session.h"

#include <cstddef>
#include <string>

namespace game {

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;
using state::LobbyPaintPart;
using state::Rgba;

// A colour is stored as four separate values, keyed by part, channel and index; WriteColor uses
// the same keys, so the two must change together.
engine::Color ReadColor(const engine::PrefStore& prefs, LobbyPaintPart part, int n) {
    return {state::Read(prefs, state::LobbyPaint(part, Rgba::R, n)),
            state::Read(prefs, state::LobbyPaint(part, Rgba::G, n)),
            state::Read(prefs, state::LobbyPaint(part, Rgba::B, n)),
            state::Read(prefs, state::LobbyPaint(part, Rgba::A, n))};
}

void WriteColor(engine::PrefStore& prefs, LobbyPaintPart part, int n, const engine::Color& c) {
    state::Write(prefs, state::LobbyPaint(part, Rgba::R, n), c.r);
    state::Write(prefs, state::LobbyPaint(part, Rgba::G, n), c.g);
    state::Write(prefs, state::LobbyPaint(part, Rgba::B, n), c.b);
    state::Write(prefs, state::LobbyPaint(part, Rgba::A, n), c.a);
}

// Entry `n` of `list`, or null with an error line. `stop` tells the caller that the list has
// ended (so the walk stops there) rather than holding an empty entry (skipped).
engine::Material* Entry(engine::Log& log, const Materials& list, const char* field, int n,
                        bool& stop) {
    // For a list of 3, index 3 sets stop and ends the walk with one error line, while an empty
    // slot at index 1 returns null without it, so index 2 is still handled.
    if (n < 0 || static_cast<std::size_t>(n) >= list.size()) {
        log.Error(std::string("ColorSelector: ") + field + " has no entry " + std::to_string(n) +
                  " (it has " + std::to_string(list.size()) + ")");
        stop = true;
        return nullptr;
    }
    engine::Material* material = list[static_cast<std::size_t>(n)].get();
    if (material == nullptr) {
        log.Error(std::string("ColorSelector: ") + field + " entry " + std::to_string(n) +
                  " has no material");
    }
    return material;
}

// A missing or empty entry keeps its saved colour in the store; just the painting is skipped.
void Restore(engine::Log& log, const engine::PrefStore& prefs, const Materials& list,
             const char* field, LobbyPaintPart part, int count) {
    for (int i = 0; i < count; ++i) {
        bool stop = false;
        engine::Material* material = Entry(log, list, field, i, stop);
        if (stop) {
            return;
        }
        if (material != nullptr) {
            material->SetColor(ReadColor(prefs, part, i));
        }
    }
}

// Entries without a material are not written, so the colours saved for them earlier survive.
void Store(engine::Log& log, engine::PrefStore& prefs, const Materials& list, const char* field,
           LobbyPaintPart part, int count) {
    for (int i = 0; i < count; ++i) {
        bool stop = false;
        const engine::Material* material = Entry(log, list, field, i, stop);
        if (stop) {
            return;
        }
        if (material != nullptr) {
            WriteColor(prefs, part, i, material->color());
        }
    }
}

} // namespace

// Returns a reference into the session, so assigning to it changes the selected car for everyone
// who asks.
int& ColorSelector::IdOfCar(engine::Engine& engine) {
    return state::Session::Of(engine).IdOfCar;
}

void ColorSelector::Awake() {
    engine::PrefStore& prefs = engine().prefs();
    // The marker key separates a first run from later ones; without it, every start would
    // overwrite the saved body colours with white.
    if (!state::Exists(prefs, state::CanColor)) {
        for (int i = 0; i < kCars; ++i) {
            WriteColor(prefs, LobbyPaintPart::Body, i, engine::Color::White);
        }
        // Set after the seeding loop, so the marker is not there before the colours it stands for.
        state::Mark(prefs, state::CanColor);
    }
    // One walk per list rather than one interleaved walk: a short list then only costs its own
    // colours.
    Restore(log(), prefs, mat, "mat", LobbyPaintPart::Body, kCars);
    Restore(log(), prefs, matOfDisk, "matOfDisk", LobbyPaintPart::Rim, kCars);
    Restore(log(), prefs, matOfElements, "matOfElements", LobbyPaintPart::Accent, kRestoredAccents);
}

// Opens just the first and fifth panels; the other four keep their state.
void ColorSelector::canvas_ON() {
    SetShown(tem1, true);
    SetShown(tem5, true);
    SetShown(button1, false);
}

// Hides all six panels whichever were open, then brings back the button that canvas_ON hid.
void ColorSelector::canvas_OFF() {
    for (const engine::Ref<engine::GameObject>* panel :
         {&tem1, &tem2, &tem3, &tem4, &tem5, &tem6}) {
        SetShown(*panel, false);
    }
    SetShown(button1, true);
}

void ColorSelector::ConcretniySave() {
    engine::PrefStore& prefs = engine().prefs();
    // This single material has its own four keys, apart from the lists, and its absence does not
    // keep the lists from being saved.
    if (mat1disk) {
        const engine::Color disk = mat1disk->color();
        state::Write(prefs, state::DiskR, disk.r);
        state::Write(prefs, state::DiskG, disk.g);
        state::Write(prefs, state::DiskB, disk.b);
        state::Write(prefs, state::DiskA, disk.a);
    } else {
        log().Error("ColorSelector: mat1disk has no material");
    }
    Store(log(), prefs, mat, "mat", LobbyPaintPart::Body, kCars);
    Store(log(), prefs, matOfDisk, "matOfDisk", LobbyPaintPart::Rim, kCars);
    Store(log(), prefs, matOfElements, "matOfElements", LobbyPaintPart::Accent, kSavedAccents);
    // Called once after all the writes, so the whole set is flushed together.
    prefs.Save();
}

// Unset or destroyed panels are passed over, so a scene need not fill every slot.
void ColorSelector::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

} // namespace game
