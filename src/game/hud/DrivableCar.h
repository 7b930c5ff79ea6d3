#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <array>

namespace engine {
class GameObject;
}

namespace game {

/// Makes the car it sits on drivable: on creation it adds the chassis body (1,300 kg), a box
/// collider (the car's `ChassisBox`, or one around the body), the ray-cast wheels on the car's four
/// wheel mounts with the wheel models as visuals, the saved wheel fitment with the road camber
/// (none while the tuning garage is open, "Tuning" = 1), the physics preset ("FType"), and the
/// driving controls of the saved scheme ("ControllType"), and every wheel's slip effects (tyre
/// smoke, screech level and skid marks, see `EquipWheelSkids`), its own sound (`CarSound`) and,
/// when the car has a "DriverEye", the cockpit camera's mount there (`EquipCockpitMount`). It needs
/// the car's tuning profile (`T_Rings`); a car without one, or with fewer than four mounts, stays
/// as it is, with an error line.
class DrivableCar final : public engine::Component {
public:
    /// Chassis mass, kilograms.
    float mass = 1300.0f;

    void Awake() override;
};

/// Sits in a driving scene and equips the car tagged "Player" with a `DrivableCar` as soon as
/// the car exists (the car loader creates it during the scene's creation steps), and points the
/// scene's cockpit camera (`CarFPSCamera`) at it.
class DrivableCarSpawn final : public engine::Component {
public:
    /// Grip of the scene's roads relative to dry asphalt, handed to the car it equips.
    float roadGrip = 1.0f;
    /// The scene's widgets of each control scheme (steering wheel, left/right buttons, tilt
    /// hint), by scheme id, handed to the driving controls of the car it equips.
    std::array<engine::Ref<engine::GameObject>, 3> schemeControls;

    void Start() override;
    void Update() override;

    /// Whether the car has been equipped.
    bool equipped() const { return equipped_; }

private:
    void TryEquip();

    bool equipped_ = false;
};

} // namespace game
