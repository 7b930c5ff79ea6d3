#pragma once

#include "content/cars/BodyShape.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>

namespace engine {
class Engine;
class GameObject;
class Material;
} // namespace engine

namespace kit::vehicle {
struct CarData;
}

/// The inside of the player's cars: where the driver's eyes are, and the cockpit seen from
/// there (dashboard, dials, steering wheel, seats, pillars, mirror), sized from each car's body.
namespace content::cars {

/// The driver's eye point of car `carIndex` of the catalogue (`Cars()`), in car units on the
/// car's root (the frame the car's own parts are placed in: x right, y up, z forward; see
/// `BodyShape::DriverEye`); none for an index outside the catalogue. A camera there wants a
/// near clipping plane of about 5 cm.
std::optional<engine::Vector3> DriverEye(int carIndex);

/// The materials the cockpits are drawn in, shared by every car.
struct CockpitLook {
    std::shared_ptr<engine::Material> dash;
    std::shared_ptr<engine::Material> trim;
    std::shared_ptr<engine::Material> headliner;
    std::shared_ptr<engine::Material> seats;
    std::shared_ptr<engine::Material> dialFace;
    std::shared_ptr<engine::Material> marks;
    std::shared_ptr<engine::Material> needle;
    std::shared_ptr<engine::Material> chrome;
    std::shared_ptr<engine::Material> wheel;
};
CockpitLook MakeCockpitLook();

/// The tops of a car's two dials: road speed in km/h, a little above what its power and drag
/// allow, and engine speed in rpm, the next thousand above its redline.
struct CockpitDials {
    float speedTop;
    float revTop;
};
CockpitDials DialsFor(const kit::vehicle::CarData& data);

/// Puts the cockpit on `root` (a car built in car units, `metre` units to the metre): a
/// "Cockpit" object with a `game::CockpitInterior`, whose "Interior" child holds the drawn
/// parts, hidden until the cockpit camera is the main camera.
void BuildCockpit(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
                  float metre, const CockpitLook& look, const CockpitDials& dials);

} // namespace content::cars
