#include "content/cars/CarCatalogue.h"

#include "content/cars/CarTuning.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "game/garage/ColorLoader.h"
#include "kit/TagsAndLayers.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content::cars {

namespace {

// The starter is free; city cars cost a few rewarded videos (5000 coins each); sports cars take
// many rewards and ranked runs; the top cars cost millions. The gift car (21) shows a price it
// never charges.
const std::vector<CarModel> kCars = {
    // name, path, price, length, width, height, wheelbase, body colour
    {"Rustbucket", "Cars/Rustbucket", 0, 3.70f, 1.62f, 1.44f, 2.42f, {0.82f, 0.74f, 0.58f}},
    {"Citybug", "Cars/Citybug", 10'000, 3.45f, 1.60f, 1.50f, 2.30f, {0.45f, 0.70f, 0.90f}},
    {"Breadbox", "Cars/Breadbox", 15'000, 3.80f, 1.66f, 1.62f, 2.45f, {0.93f, 0.85f, 0.45f}},
    {"Pocketwagon", "Cars/Pocketwagon", 20'000, 4.05f, 1.68f, 1.48f, 2.50f, {0.20f, 0.45f, 0.30f}},
    {"Ridgeback", "Cars/Ridgeback", 30'000, 4.20f, 1.74f, 1.46f, 2.58f, {0.75f, 0.76f, 0.78f}},
    {"Stonefly", "Cars/Stonefly", 40'000, 4.25f, 1.76f, 1.44f, 2.60f, {0.30f, 0.31f, 0.33f}},
    {"Duskrunner", "Cars/Duskrunner", 55'000, 4.40f, 1.78f, 1.42f, 2.66f, {0.45f, 0.08f, 0.12f}},
    {"Glidewing", "Cars/Glidewing", 75'000, 4.55f, 1.80f, 1.45f, 2.72f, {0.95f, 0.95f, 0.93f}},
    {"Emberline", "Cars/Emberline", 100'000, 4.45f, 1.80f, 1.36f, 2.65f, {0.95f, 0.45f, 0.10f}},
    {"Frostbite", "Cars/Frostbite", 130'000, 4.60f, 1.84f, 1.40f, 2.75f, {0.70f, 0.88f, 0.95f}},
    {"Ironhoof", "Cars/Ironhoof", 170'000, 4.70f, 1.90f, 1.70f, 2.80f, {0.36f, 0.40f, 0.22f}},
    {"Quickthorn", "Cars/Quickthorn", 220'000, 4.35f, 1.82f, 1.30f, 2.62f, {0.55f, 0.85f, 0.15f}},
    {"Nightjar", "Cars/Nightjar", 280'000, 4.70f, 1.86f, 1.38f, 2.82f, {0.05f, 0.05f, 0.06f}},
    {"Thunderhead", "Cars/Thunderhead", 350'000, 4.80f, 1.90f, 1.42f, 2.86f, {0.10f, 0.15f, 0.40f}},
    {"Redstreak", "Cars/Redstreak", 450'000, 4.50f, 1.88f, 1.26f, 2.68f, {0.85f, 0.05f, 0.05f}},
    {"Skyrazor", "Cars/Skyrazor", 600'000, 4.55f, 1.92f, 1.22f, 2.70f, {0.98f, 0.85f, 0.05f}},
    {"Coalstorm", "Cars/Coalstorm", 800'000, 4.65f, 1.95f, 1.20f, 2.72f, {0.18f, 0.18f, 0.19f}},
    {"Starlance", "Cars/Starlance", 1'000'000, 4.60f, 1.96f, 1.18f, 2.66f, {0.45f, 0.15f, 0.65f}},
    {"Moonshard", "Cars/Moonshard", 1'500'000, 4.70f, 1.98f, 1.16f, 2.72f, {0.90f, 0.90f, 0.97f}},
    {"Sunspear", "Cars/Sunspear", 2'000'000, 4.75f, 2.00f, 1.14f, 2.75f, {0.98f, 0.55f, 0.12f}},
    {"Voidcomet", "Cars/Voidcomet", 3'000'000, 4.80f, 2.02f, 1.12f, 2.78f, {0.12f, 0.04f, 0.20f}},
    {"Goldserpent", "Cars/Goldserpent", 750'000, 4.55f, 1.94f, 1.20f, 2.68f, {0.85f, 0.68f, 0.20f}},
};

engine::GameObject* Part(engine::Engine& engine, engine::GameObject& car, std::string name,
                         std::string mesh, std::vector<std::shared_ptr<engine::Material>> materials,
                         const engine::Vector3& position, const engine::Vector3& scale) {
    engine::GameObject* part = engine.CreateObject(std::move(name), &car.transform());
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalScale(scale);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterials(std::move(materials));
    return part;
}

// A car from its dimensions, built in car units (see `CarUnit`): the body slab, the cabin on top
// of it, and the tuning content (wheels, parts, tuning profile). The wheels are 1 unit across
// and stand on the ground; the ground clearance follows the wheel size.
engine::GameObject* BuildCar(engine::Engine& engine, int index, const CarModel& model,
                             const CarTuning& tuning, const CarPaint& paint,
                             const SharedMaterials& shared) {
    engine::GameObject* car = engine.CreateObject(std::string(model.name));
    car->SetTag(std::string(kit::tag::kPlayer));
    const float unit = CarUnit(model);
    car->transform().SetLocalScale({unit, unit, unit});

    const float wheelRadius = 0.5f * unit;
    const float clearance = 0.6f * wheelRadius;
    const float bodyHeight = 0.5f * (model.height - clearance);
    const float cabinHeight = model.height - clearance - bodyHeight;
    const float toUnits = 1.0f / unit;

    Part(engine, *car, "Body", "rounded-box", {paint.body.front()},
         engine::Vector3{0.0f, clearance + 0.5f * bodyHeight, 0.0f} * toUnits,
         engine::Vector3{model.width, bodyHeight, model.length} * toUnits);
    // A two-tone car wears its second colour on the cabin.
    Part(engine, *car, "Cabin", "rounded-box", {paint.body.back(), shared.glass},
         engine::Vector3{0.0f, clearance + bodyHeight + 0.5f * cabinHeight, -0.05f * model.length} *
             toUnits,
         engine::Vector3{0.86f * model.width, cabinHeight, 0.5f * model.length} * toUnits);

    // The stripe along the middle of the roof wears the preset palette colour chosen for the car
    // in the lobby.
    Part(engine, *car, "Stripe", "box", {paint.stripe},
         engine::Vector3{0.0f, model.height + 0.005f, -0.05f * model.length} * toUnits,
         engine::Vector3{0.2f * model.width, 0.01f, 0.45f * model.length} * toUnits);
    auto* palette = car->AddComponent<game::ColorLoader>();
    palette->mat = paint.stripe;
    palette->CarID = std::to_string(index);

    BuildTuning(engine, *car, model, tuning, paint, shared);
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

std::vector<CarPaint> RegisterCarTemplates(engine::Engine& engine) {
    const SharedMaterials shared = MakeSharedMaterials();
    std::vector<CarPaint> paints;
    paints.reserve(kCars.size());
    const std::vector<CarTuning>& tunings = CarTunings();
    for (std::size_t i = 0; i < kCars.size(); ++i) {
        const CarModel& model = kCars[i];
        // The tuning table runs parallel to the car table; a car missing from it gets stock wheels
        // and no parts of its own rather than a read past the table.
        static const CarTuning kPlain{{0}, 1, 1, {}};
        const CarTuning& tuning = i < tunings.size() ? tunings[i] : kPlain;
        const CarPaint paint = MakeCarPaint(model, tuning);
        paints.push_back(paint);
        engine.resources().Register(
            std::string(model.path), [i, &model, &tuning, paint, shared](engine::Engine& e) {
                return BuildCar(e, static_cast<int>(i), model, tuning, paint, shared);
            });
    }
    return paints;
}

} // namespace content::cars
