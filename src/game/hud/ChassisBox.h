#pragma once

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"

namespace game {

/// The box a car's rigid body is simulated as, in the car's local units, declared by whoever
/// builds the car. `DrivableCar` sizes the chassis collider from it, so that what is drawn can
/// change shape without changing how the car drives; a car without one gets the box round its
/// "Body" and "Cabin" objects.
class ChassisBox final : public engine::Component {
public:
    engine::Vector3 center;
    engine::Vector3 size = engine::Vector3::One;
};

} // namespace game
