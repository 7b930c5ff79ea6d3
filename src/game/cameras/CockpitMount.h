#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class CarFPSAdditional;

/// The object of a car template at the driver's eye, where the cockpit camera's mount goes.
inline constexpr std::string_view kDriverEye = "DriverEye";

/// Makes `eye`, an object inside a car that already has its body and vehicle controller, the
/// car's cockpit camera mount: a light body of its own (no colliders, no weight on the car),
/// tied to the car's body by a joint locked on every axis, and the `CarFPSAdditional` that
/// connects the joint. A mount already there is returned as it is.
CarFPSAdditional& EquipCockpitMount(engine::GameObject& eye);

} // namespace game
