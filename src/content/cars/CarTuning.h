#pragma once

#include "content/cars/CarCatalogue.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Material;
} // namespace engine

/// The tuning content of the cars: rims, tyres, wheel mounts, paint materials and each car's own
/// part categories, and the builder that puts them on a car template with its tuning profile.
namespace content::cars {

/// The car's own part categories (tuning categories 5 and up).
enum class PartKind {
    FrontBumper,
    RearBumper,
    Spoiler,
    Hood,
    Skirts,
    Exhaust,
    Mirrors,
    Roof,
    Grille,
    Fenders,
    Lights,
};

/// One part category of a car: its kind and how many items it offers (the first `items` variants
/// of the kind; item 0 is the stock part).
struct PartCategory {
    PartKind kind;
    int items;
};

/// What one car carries in its tuning profile.
struct CarTuning {
    /// Rim style of each rim model, by rim model index; index 0 is the stock rim. At most as many
    /// as the rim size table holds (14).
    std::vector<int> rims;
    /// Number of body paint materials, 1 (body) or 2 (body and a second colour on the roof,
    /// mirrors and accent parts).
    int bodyPaints;
    /// Number of rim paint materials, 1 (rim) or 2 (rim and its lip).
    int rimPaints;
    /// Categories 5 and up, in category order.
    std::vector<PartCategory> parts;
};

/// Every car's tuning, by car index (parallel to `Cars()`).
const std::vector<CarTuning>& CarTunings();

/// Number of rim styles there are (a car offers some of them).
int RimStyleCount();
/// Display name of a rim style ("FiveSpoke"); empty for an unknown style.
std::string_view RimStyleName(int style);
/// Tyre models every car offers: one per entry of the tyre size table.
int TyreModelCount();
/// Display name of a tyre model ("Touring"); empty for an unknown model.
std::string_view TyreModelName(int model);
/// Name of a part kind ("FrontBumper"); also the name of its group object on the car.
std::string_view PartKindName(PartKind kind);
/// Name of variant `item` of a kind ("Splitter"); empty past the kind's variants.
std::string_view PartVariantName(PartKind kind, int item);
/// Number of variants a kind has, the most items a car's category of that kind can offer.
int PartVariantCount(PartKind kind);

/// Metres per car unit. A car is built in its own units, scaled on its root, so that the stock
/// wheel mounts stand at x = ±1.4 and y = 0.5 (the stance the fitment panel starts from) and the
/// wheels are 1 unit across.
float CarUnit(const CarModel& model);

/// Materials that every car shares.
struct SharedMaterials {
    std::shared_ptr<engine::Material> glass;
    std::shared_ptr<engine::Material> tyre;
    std::shared_ptr<engine::Material> winterTyre;
    std::shared_ptr<engine::Material> hub;
    std::shared_ptr<engine::Material> brake;
    std::shared_ptr<engine::Material> carbon;
    std::shared_ptr<engine::Material> chrome;
    std::shared_ptr<engine::Material> matte;
    std::shared_ptr<engine::Material> steel;
    std::shared_ptr<engine::Material> gunmetal;
    std::shared_ptr<engine::Material> gold;
};

/// Creates the materials every car shares.
SharedMaterials MakeSharedMaterials();
/// Creates car `model`'s paint materials as `tuning` asks (the body starts in the model's colour).
CarPaint MakeCarPaint(const CarModel& model, const CarTuning& tuning);

/// Builds the wheels (mounts, wheel models with every rim and tyre model, brakes) and the part
/// categories of `tuning` on `car`, and the car's tuning profile (`T_Rings`) listing them.
/// `car` is the root of a car template being built, already scaled to car units.
void BuildTuning(engine::Engine& engine, engine::GameObject& car, const CarModel& model,
                 const CarTuning& tuning, const CarPaint& paint, const SharedMaterials& shared);

} // namespace content::cars
