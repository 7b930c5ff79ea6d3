/*
 * Turns the saved car index into a car standing in the scene. Awake checks the index and looks for
 * a car already present, then hands a path to Create, whose bool result decides whether the first
 * car in the list is tried. The scene's winter-tyre flag passes through Create to the new car's
 * T_Rings.
 */
#include "game/garage/VehicleLoader.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "game/garage/T_Rings.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"
#include "kit/TagsAndLayers.h"

#include <cstddef>
#include <exception>
#include <string>

namespace game {

namespace {

/// The tag of the player's car.
constexpr std::string_view kPlayerTag = kit::tag::kPlayer;

} // namespace

void VehicleLoader::Awake() {
    ID = state::Read(engine().prefs(), state::CarID);
    // An empty list rejects every index here, so front() further down always has an element to
    // return. With 3 cars, 0 to 2 pass.
    if (ID < 0 || static_cast<std::size_t>(ID) >= vehiclesPaths.size()) {
        log().Error("VehicleLoader: car " + std::to_string(ID) + " is outside the car list (" +
                    std::to_string(vehiclesPaths.size()) + " cars); no car is created");
        return;
    }
    if (engine().FindWithTag(kPlayerTag) != nullptr) {
        return;
    }
    // Car 0 is left out of the fallback because front() is the same path and would only be tried
    // again.
    if (Create(vehiclesPaths[static_cast<std::size_t>(ID)]) || ID == 0) {
        return;
    }
    // A drive without a car cannot be played: the first car of the list stands in.
    log().Error("VehicleLoader: car " + std::to_string(ID) +
                " did not load; using the default car");
    Create(vehiclesPaths.front());
}

bool VehicleLoader::Create(const std::string& path) {
    const engine::Template* model = engine().resources().Load(path);
    if (model == nullptr) {
        return false;
    }
    // A throw in this block becomes false, so Awake can still try the first car.
    try {
        engine::GameObject* car = engine().resources().Instantiate(*model, transform().position(),
                                                                   transform().rotation());
        if (car == nullptr) {
            return false;
        }
        // Before the profile's start step, which dresses the tyres.
        if (auto* profile = car->GetComponent<T_Rings>()) {
            profile->wearsWinterTyres = wearsWinterTyres;
        }
        return true;
    } catch (const std::exception& error) {
        log().Error("VehicleLoader: the template " + path + " failed: " + error.what());
        return false;
    }
}

} // namespace game
