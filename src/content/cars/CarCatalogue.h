#pragma once

#include "content/cars/BodyShape.h"
#include "engine/render/Color.h"
#include "kit/vehicle/CarData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Material;
} // namespace engine

/// The game's cars: one table, by car index, and the car templates built from it.
namespace content::cars {

/// The paint materials of one car (shared by all its instances).
struct CarPaint {
    /// Body paint, then the second body colour when the car has one.
    std::vector<std::shared_ptr<engine::Material>> body;
    /// Rim paint, then the lip colour when the car has one.
    std::vector<std::shared_ptr<engine::Material>> rims;
    /// The stripe along the roof, which the lobby's preset palette paints.
    std::shared_ptr<engine::Material> stripe;
};

/// One car of the catalogue. Sizes are in metres.
struct CarModel {
    std::string_view name;
    /// Resource path of the car's template ("Cars/<name>").
    std::string_view path;
    /// Price in coins (car 0 is free; the gift car's price is shown but never charged).
    int price;
    float length;
    float width;
    /// Overall height, wheels included.
    float height;
    /// Distance between the front and rear axles.
    float wheelbase;
    /// Colour the body paint material is made with. The car's tuning profile repaints it with
    /// the colour saved for the car (white until one is saved) as soon as the car starts.
    engine::Color color;
    /// The body the car is built with.
    BodyStyle style;
};

/// Every car, by car index (22 of them).
const std::vector<CarModel>& Cars();
/// The resource paths, by car index: the list the showroom and every car loader use.
std::vector<std::string> CarPaths();
/// The prices in coins, by car index.
std::vector<int> CarPrices();

/// The car's body shape, in car units (see `CarUnit`).
BodyShape ShapeOf(const CarModel& model);

/// The box the car's rigid body is simulated as, in car units: the slab and cabin the cars were
/// first built from, which their handling is tuned to, whatever body is drawn over it.
BodyShape::Box ChassisOf(const CarModel& model);

/// Registers each car's template in the engine's resources under its path. Each template builds
/// a root tagged "Player" with the body of CarBody.h (its hinged doors and lids, lamps), its
/// `ChassisOf` box (a `game::ChassisBox` on the root), four
/// wheel mounts ("Wheel_FR", "Wheel_FL", "Wheel_RL", "Wheel_RR"), the driver's eye ("DriverEye", at
/// `BodyShape::DriverEye`, where the cockpit camera's mount goes), the tuning content of
/// CarTuning.h and the tuning profile (`game::T_Rings`) on the root. Returns the cars' paint
/// materials, by car index (the very materials every instance of that car shares).
std::vector<CarPaint> RegisterCarTemplates(engine::Engine& engine);
/// The same with each car's data sheet taken from `handlings` (by car index) instead of
/// `CarHandlings()`. A car whose sheet has an invalid field (see `kit::vehicle::InvalidField`)
/// is refused as it is built: an error line names the car and the field, and loading the
/// template gives no object.
std::vector<CarPaint> RegisterCarTemplates(engine::Engine& engine,
                                           const std::vector<kit::vehicle::CarData>& handlings);

} // namespace content::cars
