#include "content/cars/CarCatalogue.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"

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

// Materials every car shares.
struct CommonMaterials {
    std::shared_ptr<engine::Material> glass;
    std::shared_ptr<engine::Material> tyre;
    std::shared_ptr<engine::Material> rim;
};

std::shared_ptr<engine::Material> MakeMaterial(std::string name, const engine::Color& color) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    return material;
}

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

// A car from its dimensions: the body slab, the cabin on top of it, the wheels at the corners of
// the wheelbase. Wheel size and ground clearance follow the car's width.
engine::GameObject* BuildCar(engine::Engine& engine, const CarModel& model,
                             const std::shared_ptr<engine::Material>& body,
                             const CommonMaterials& common) {
    engine::GameObject* car = engine.CreateObject(std::string(model.name));
    car->SetTag("Player");

    const float wheelRadius = 0.17f * model.width;
    const float wheelWidth = 0.12f * model.width;
    const float clearance = 0.6f * wheelRadius;
    const float bodyHeight = 0.5f * (model.height - clearance);
    const float cabinHeight = model.height - clearance - bodyHeight;

    Part(engine, *car, "Body", "rounded-box", {body}, {0.0f, clearance + 0.5f * bodyHeight, 0.0f},
         {model.width, bodyHeight, model.length});
    Part(engine, *car, "Cabin", "rounded-box", {body, common.glass},
         {0.0f, clearance + bodyHeight + 0.5f * cabinHeight, -0.05f * model.length},
         {0.86f * model.width, cabinHeight, 0.5f * model.length});

    const float track = 0.5f * model.width - 0.5f * wheelWidth - 0.02f;
    const float axle = 0.5f * model.wheelbase;
    struct Corner {
        const char* name;
        float x;
        float z;
    };
    const Corner corners[] = {{"Wheel_FL", -track, axle},
                              {"Wheel_FR", track, axle},
                              {"Wheel_RL", -track, -axle},
                              {"Wheel_RR", track, -axle}};
    for (const Corner& corner : corners) {
        engine::GameObject* wheel =
            Part(engine, *car, corner.name, "cylinder", {common.tyre, common.rim},
                 {corner.x, wheelRadius, corner.z},
                 {2.0f * wheelRadius, wheelWidth, 2.0f * wheelRadius});
        // The cylinder stands along y; lie it on its side so that it rolls along z.
        wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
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

void RegisterCarTemplates(engine::Engine& engine) {
    const CommonMaterials common{MakeMaterial("Car Glass", {0.08f, 0.10f, 0.14f, 0.6f}),
                                 MakeMaterial("Car Tyre", {0.06f, 0.06f, 0.06f}),
                                 MakeMaterial("Car Rim", {0.72f, 0.73f, 0.75f})};
    for (const CarModel& model : kCars) {
        auto body = MakeMaterial(std::string(model.name) + " Body", model.color);
        engine.resources().Register(
            std::string(model.path),
            [&model, body, common](engine::Engine& e) { return BuildCar(e, model, body, common); });
    }
}

} // namespace content::cars
