#include "content/cars/CarCatalogue.h"

#include "content/cars/CarBody.h"
#include "content/cars/CarCockpit.h"
#include "content/cars/CarHandling.h"
#include "content/cars/CarTuning.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "game/cameras/CockpitMount.h"
#include "game/garage/ColorLoader.h"
#include "game/hud/ChassisBox.h"
#include "kit/TagsAndLayers.h"
#include "kit/vehicle/VehicleData.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace content::cars {

namespace {

// The starter is free; city cars cost a few rewarded videos (5000 coins each); sports cars take
// many rewards and ranked runs; the top cars cost millions. The gift car (21) shows a price it
// never charges.
using S = BodyStyle;

const std::vector<CarModel> kCars = {
    // name, path, price, length, width, height, wheelbase, body colour, body style
    {"Rustbucket",
     "Cars/Rustbucket",
     0,
     3.70f,
     1.62f,
     1.44f,
     2.42f,
     {0.82f, 0.74f, 0.58f},
     S::Hatchback},
    {"Citybug",
     "Cars/Citybug",
     10'000,
     3.45f,
     1.60f,
     1.50f,
     2.30f,
     {0.45f, 0.70f, 0.90f},
     S::CityCar},
    {"Breadbox",
     "Cars/Breadbox",
     15'000,
     3.80f,
     1.66f,
     1.62f,
     2.45f,
     {0.93f, 0.85f, 0.45f},
     S::Van},
    {"Pocketwagon",
     "Cars/Pocketwagon",
     20'000,
     4.05f,
     1.68f,
     1.48f,
     2.50f,
     {0.20f, 0.45f, 0.30f},
     S::Estate},
    {"Ridgeback",
     "Cars/Ridgeback",
     30'000,
     4.20f,
     1.74f,
     1.46f,
     2.58f,
     {0.75f, 0.76f, 0.78f},
     S::Pickup},
    {"Stonefly",
     "Cars/Stonefly",
     40'000,
     4.25f,
     1.76f,
     1.44f,
     2.60f,
     {0.30f, 0.31f, 0.33f},
     S::Hatchback},
    {"Duskrunner",
     "Cars/Duskrunner",
     55'000,
     4.40f,
     1.78f,
     1.42f,
     2.66f,
     {0.45f, 0.08f, 0.12f},
     S::Saloon},
    {"Glidewing",
     "Cars/Glidewing",
     75'000,
     4.55f,
     1.80f,
     1.45f,
     2.72f,
     {0.95f, 0.95f, 0.93f},
     S::Saloon},
    {"Emberline",
     "Cars/Emberline",
     100'000,
     4.45f,
     1.80f,
     1.36f,
     2.65f,
     {0.95f, 0.45f, 0.10f},
     S::Coupe},
    {"Frostbite",
     "Cars/Frostbite",
     130'000,
     4.60f,
     1.84f,
     1.40f,
     2.75f,
     {0.70f, 0.88f, 0.95f},
     S::Rally},
    {"Ironhoof",
     "Cars/Ironhoof",
     170'000,
     4.70f,
     1.90f,
     1.70f,
     2.80f,
     {0.36f, 0.40f, 0.22f},
     S::Suv},
    {"Quickthorn",
     "Cars/Quickthorn",
     220'000,
     4.35f,
     1.82f,
     1.30f,
     2.62f,
     {0.55f, 0.85f, 0.15f},
     S::Roadster},
    {"Nightjar",
     "Cars/Nightjar",
     280'000,
     4.70f,
     1.86f,
     1.38f,
     2.82f,
     {0.05f, 0.05f, 0.06f},
     S::Muscle},
    {"Thunderhead",
     "Cars/Thunderhead",
     350'000,
     4.80f,
     1.90f,
     1.42f,
     2.86f,
     {0.10f, 0.15f, 0.40f},
     S::Coupe},
    {"Redstreak",
     "Cars/Redstreak",
     450'000,
     4.50f,
     1.88f,
     1.26f,
     2.68f,
     {0.85f, 0.05f, 0.05f},
     S::Supercar},
    {"Skyrazor",
     "Cars/Skyrazor",
     600'000,
     4.55f,
     1.92f,
     1.22f,
     2.70f,
     {0.98f, 0.85f, 0.05f},
     S::Supercar},
    {"Coalstorm",
     "Cars/Coalstorm",
     800'000,
     4.65f,
     1.95f,
     1.20f,
     2.72f,
     {0.18f, 0.18f, 0.19f},
     S::Muscle},
    {"Starlance",
     "Cars/Starlance",
     1'000'000,
     4.60f,
     1.96f,
     1.18f,
     2.66f,
     {0.45f, 0.15f, 0.65f},
     S::Hypercar},
    {"Moonshard",
     "Cars/Moonshard",
     1'500'000,
     4.70f,
     1.98f,
     1.16f,
     2.72f,
     {0.90f, 0.90f, 0.97f},
     S::Hypercar},
    {"Sunspear",
     "Cars/Sunspear",
     2'000'000,
     4.75f,
     2.00f,
     1.14f,
     2.75f,
     {0.98f, 0.55f, 0.12f},
     S::Supercar},
    {"Voidcomet",
     "Cars/Voidcomet",
     3'000'000,
     4.80f,
     2.02f,
     1.12f,
     2.78f,
     {0.12f, 0.04f, 0.20f},
     S::Hypercar},
    {"Goldserpent",
     "Cars/Goldserpent",
     750'000,
     4.55f,
     1.94f,
     1.20f,
     2.68f,
     {0.85f, 0.68f, 0.20f},
     S::Roadster},
};

// A car built in car units (see `CarUnit`): its body, a stripe along the middle of the roof,
// and the tuning content (wheels, parts, tuning profile). The wheels are 1 unit across and stand
// on the ground.
engine::GameObject* BuildCar(engine::Engine& engine, int index, const CarModel& model,
                             const CarTuning& tuning, const kit::vehicle::CarData& handling,
                             const CarPaint& paint, const SharedMaterials& shared,
                             const CockpitLook& cockpit) {
    // A car whose data sheet cannot drive is not built: its loader falls back to the default
    // car, as for a template that is missing.
    if (const std::optional<std::string> field = kit::vehicle::InvalidField(handling)) {
        engine.log().Error("Car " + std::string(model.name) + ": " + *field +
                           " in its data sheet cannot make a car; it is not built");
        return nullptr;
    }
    engine::GameObject* car = engine.CreateObject(std::string(model.name));
    car->SetTag(std::string(kit::tag::kPlayer));
    const float unit = CarUnit(model);
    car->transform().SetLocalScale({unit, unit, unit});

    const BodyShape::Box chassis = ChassisOf(model);
    auto* chassisBox = car->AddComponent<game::ChassisBox>();
    chassisBox->center = chassis.centre;
    chassisBox->size = chassis.size;

    const BodyShape shape = ShapeOf(model);
    const bool tunedMirrors =
        std::any_of(tuning.parts.begin(), tuning.parts.end(),
                    [](const PartCategory& c) { return c.kind == PartKind::Mirrors; });
    // A two-tone car wears its second colour on the roof and pillars.
    BuildBody(engine, *car, shape, BodyDetail::Full,
              {paint.body.front(), paint.body.back(), shared.glass, shared.matte}, !tunedMirrors);

    // The stripe along the middle of the roof (of the bonnet on an open car) wears the preset
    // palette colour chosen for the car in the lobby.
    const float from = shape.openTop() ? shape.glassFront() : shape.roofRear();
    const float to = shape.openTop() ? 0.5f * shape.size().length - 0.3f : shape.roofFront();
    const float top =
        shape.openTop() ? shape.At(0.5f * (from + to)).top + 0.05f : shape.size().height + 0.025f;
    engine::GameObject* stripe = engine.CreateObject("Stripe", &car->transform());
    stripe->transform().SetLocalPosition({0.0f, top, 0.5f * (from + to)});
    stripe->transform().SetLocalScale({0.2f * shape.size().width, 0.02f, 0.95f * (to - from)});
    auto* renderer = stripe->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("box");
    renderer->SetSharedMaterials({paint.stripe});
    auto* palette = car->AddComponent<game::ColorLoader>();
    palette->mat = paint.stripe;
    palette->CarID = std::to_string(index);

    // The cockpit camera's mount goes here once the car is made drivable.
    engine.CreateObject(std::string(game::kDriverEye), &car->transform())
        ->transform()
        .SetLocalPosition(shape.DriverEye());

    BuildCockpit(engine, *car, shape, 1.0f / unit, cockpit, DialsFor(handling));
    BuildTuning(engine, *car, model, tuning, paint, shared);
    car->AddComponent<kit::vehicle::VehicleData>()->data = handling;
    return car;
}

} // namespace

const std::vector<CarModel>& Cars() {
    return kCars;
}

std::vector<std::string> CarPaths() {
    std::vector<std::string> paths;
    paths.reserve(kCars.size());
    for (const CarModel& model : kCars) {
        paths.emplace_back(model.path);
    }
    return paths;
}

std::vector<int> CarPrices() {
    std::vector<int> prices;
    prices.reserve(kCars.size());
    for (const CarModel& model : kCars) {
        prices.push_back(model.price);
    }
    return prices;
}

BodyShape::Box ChassisOf(const CarModel& model) {
    // Worked out step by step as the slab and cabin once were, down to the rounding: a box one
    // bit taller drives a different course over ten minutes.
    const float unit = CarUnit(model);
    const float toUnits = 1.0f / unit;
    const float clearance = 0.6f * (0.5f * unit);
    const float slabHeight = 0.5f * (model.height - clearance);
    const float cabinHeight = model.height - clearance - slabHeight;
    const BodyShape::Box slab{engine::Vector3{0.0f, clearance + 0.5f * slabHeight, 0.0f} * toUnits,
                              engine::Vector3{model.width, slabHeight, model.length} * toUnits};
    const BodyShape::Box cabin{
        engine::Vector3{0.0f, clearance + slabHeight + 0.5f * cabinHeight, -0.05f * model.length} *
            toUnits,
        engine::Vector3{0.86f * model.width, cabinHeight, 0.5f * model.length} * toUnits};
    engine::Vector3 low{1e9f, 1e9f, 1e9f};
    engine::Vector3 high{-1e9f, -1e9f, -1e9f};
    for (const BodyShape::Box& box : {slab, cabin}) {
        low = engine::Vector3::Min(low, box.centre - box.size * 0.5f);
        high = engine::Vector3::Max(high, box.centre + box.size * 0.5f);
    }
    return {(low + high) * 0.5f, high - low};
}

BodyShape ShapeOf(const CarModel& model) {
    const float toUnits = 1.0f / CarUnit(model);
    return BodyShape(model.style, {model.length * toUnits, model.width * toUnits,
                                   model.height * toUnits, model.wheelbase * toUnits});
}

std::vector<CarPaint> RegisterCarTemplates(engine::Engine& engine) {
    return RegisterCarTemplates(engine, CarHandlings());
}

std::vector<CarPaint> RegisterCarTemplates(engine::Engine& engine,
                                           const std::vector<kit::vehicle::CarData>& handlings) {
    const SharedMaterials shared = MakeSharedMaterials();
    const CockpitLook cockpit = MakeCockpitLook();
    std::vector<CarPaint> paints;
    paints.reserve(kCars.size());
    const std::vector<CarTuning>& tunings = CarTunings();
    for (std::size_t i = 0; i < kCars.size(); ++i) {
        const CarModel& model = kCars[i];
        // The tuning table runs parallel to the car table; a car missing from it gets stock wheels
        // and no parts of its own rather than a read past the table.
        static const CarTuning kPlain{{0}, 1, 1, {}};
        const CarTuning& tuning = i < tunings.size() ? tunings[i] : kPlain;
        // Likewise a car missing from the handling table drives on the default sheet.
        const kit::vehicle::CarData handling =
            i < handlings.size() ? handlings[i] : kit::vehicle::CarData{};
        const CarPaint paint = MakeCarPaint(model, tuning);
        paints.push_back(paint);
        engine.resources().Register(std::string(model.path), [i, &model, &tuning, handling, paint,
                                                              shared, cockpit](engine::Engine& e) {
            return BuildCar(e, static_cast<int>(i), model, tuning, handling, paint, shared,
                            cockpit);
        });
    }
    return paints;
}

} // namespace content::cars
