#pragma once

#include "engine/object/Component.h"
#include "kit/vehicle/CarData.h"

namespace kit::vehicle {

/// The data sheet a car model carries with it. A `VehicleController` on the same object
/// builds its setup, its drive layout and its body's mass and centre of mass from it when it
/// starts; without one the controller drives on the setup it was given.
class VehicleData final : public engine::Component {
public:
    /// Set before the car starts; must be valid (see `InvalidField`).
    CarData data;
};

} // namespace kit::vehicle
