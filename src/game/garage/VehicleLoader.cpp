#include "game/garage/VehicleLoader.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <cstddef>
#include <string>

namespace game {

namespace {

/// The tag of the player's car.
constexpr std::string_view kPlayerTag = "Player";

} // namespace

void VehicleLoader::Awake() {
    ID = state::Read(engine().prefs(), state::CarID);
    if (ID < 0 || static_cast<std::size_t>(ID) >= vehiclesPaths.size()) {
        log().Error("VehicleLoader: car " + std::to_string(ID) + " is outside the car list (" +
                    std::to_string(vehiclesPaths.size()) + " cars); no car is created");
        return;
    }
    const engine::Template* model =
        engine().resources().Load(vehiclesPaths[static_cast<std::size_t>(ID)]);
    if (engine().FindWithTag(kPlayerTag) != nullptr) {
        return;
    }
    if (model != nullptr) {
        engine().resources().Instantiate(*model, transform().position(), transform().rotation());
    }
}

} // namespace game
