#pragma once

namespace engine {
class GameObject;
} // namespace engine

namespace kit::vehicle {
class VehicleController;
} // namespace kit::vehicle

namespace game {

/// Gives every wheel of a car its slip effects: under the car, one object per wheel
/// ("WheelSkid 0" ...) with the wheel's tyre smoke and its `WheelSkid`. Run it after the
/// controller's wheels are set, before the car starts.
void EquipWheelSkids(engine::GameObject& car, kit::vehicle::VehicleController& controller);

} // namespace game
