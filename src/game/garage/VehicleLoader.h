#pragma once

#include "engine/object/Component.h"

#include <string>
#include <vector>

namespace game {

/// Puts the car chosen in the lobby ("CarID") into the tuning garage and the driving scenes, at
/// the loader's own position and rotation, unless the scene already has a car tagged "Player".
class VehicleLoader final : public engine::Component {
public:
    /// The car index read from "CarID".
    int ID = 0;
    /// Resource path of each car model, by car index: the same list, in the same order, as the
    /// showroom's.
    std::vector<std::string> vehiclesPaths;
    /// Set by the scene: the car it creates wears winter tyres (`T_Rings::wearsWinterTyres`).
    bool wearsWinterTyres = false;

    /// Creates the car. An index outside `vehiclesPaths` creates nothing, with an error line; a
    /// car whose template is missing or fails gives an error line and the first car instead.
    void Awake() override;

private:
    /// Creates the car of template `path`; false when the template is missing or fails.
    bool Create(const std::string& path);
};

} // namespace game
