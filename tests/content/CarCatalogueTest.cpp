#include "content/cars/CarCatalogue.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace content::cars {
namespace {

std::shared_ptr<engine::Material> BodyPaint(const engine::GameObject& car) {
    engine::Transform* body = car.transform().Find("Body");
    return body != nullptr
               ? body->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial()
               : nullptr;
}

TEST(CarCatalogue, EveryCarIsAPlayerTaggedTemplateWithItsOwnBodyPaint) {
    engine::Engine engine({.echoLog = false});
    RegisterCarTemplates(engine);
    ASSERT_EQ(Cars().size(), 22u);
    EXPECT_EQ(CarPaths().size(), Cars().size());
    EXPECT_EQ(CarPrices().front(), 0) << "the starter car is free";

    std::set<std::string> paths;
    std::set<std::tuple<float, float, float>> colours;
    for (const CarModel& model : Cars()) {
        SCOPED_TRACE(std::string(model.name));
        EXPECT_EQ(model.path, "Cars/" + std::string(model.name));
        paths.emplace(model.path);
        colours.emplace(model.color.r, model.color.g, model.color.b);

        const engine::Template* source = engine.resources().Load(model.path);
        ASSERT_NE(source, nullptr);
        engine::GameObject* car = engine.resources().Instantiate(*source);
        engine::GameObject* twin = engine.resources().Instantiate(*source);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->tag(), "Player");
        for (const char* part : {"Body", "Cabin", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}) {
            engine::Transform* found = car->transform().Find(part);
            ASSERT_NE(found, nullptr) << part;
            EXPECT_NE(found->gameObject().GetComponent<engine::MeshRenderer>(), nullptr) << part;
        }
        // One paint per car model, shared by all its instances (repainting one repaints all).
        ASSERT_NE(BodyPaint(*car), nullptr);
        EXPECT_EQ(BodyPaint(*car), BodyPaint(*twin));
        // Nothing tints the body under its paint: a picked colour shows on the car as picked.
        EXPECT_EQ(BodyPaint(*car)->textureColor(), engine::Color::White);
    }
    EXPECT_EQ(paths.size(), Cars().size());
    EXPECT_EQ(colours.size(), Cars().size());
}

} // namespace
} // namespace content::cars
