/*
 * Runs the car catalogue through a real engine: registers its templates, instantiates cars from
 * them and checks parts, paint and chassis box, then spoils data sheets to see which car reaches
 * the scene. Every engine is local and has its log echo off, so templates, saved prefs and log
 * lines never pass from one test to another. RegisterCarTemplates has to run before a car is
 * loaded by path. The position in Cars() ties the data together: the same number picks the model,
 * its handling sheet and the saved CarID, and position 0 is both the free starter and the
 * fallback.
 */
#include "content/cars/CarCatalogue.h"

#include "content/cars/CarHandling.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Resources.h"
#include "engine/store/PrefStore.h"
#include "game/garage/VehicleLoader.h"
#include "game/hud/ChassisBox.h"
#include "game/state/SavedKeys.h"
#include "kit/vehicle/VehicleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace content::cars {
namespace {

// Returns null when the car has no child named Body, so callers check for null before reading the
// paint. It hands back the shared material itself, which lets two cars be compared by pointer.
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

    // Sets drop duplicates, so at the end each one is as large as the catalogue only if no two
    // cars share a path or a colour. Colours count as different when a single channel differs.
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
        // Compares pointers, not paint contents. The null check has to come first: two cars
        // without a Body would both give null and pass as equal.
        EXPECT_EQ(BodyPaint(*car), BodyPaint(*twin));
        // Nothing tints the body under its paint: a picked colour shows on the car as picked.
        EXPECT_EQ(BodyPaint(*car)->textureColor(), engine::Color::White);
    }
    EXPECT_EQ(paths.size(), Cars().size());
    EXPECT_EQ(colours.size(), Cars().size());
}

// The cars are simulated as the boxes their handling was tuned on, to the last bit, whatever
// body is drawn: a rounding apart changes where ten minutes of driving end up.
TEST(CarCatalogue, TheChassisBoxIsTheOneTheCarsHaveAlwaysDrivenAs) {
    struct Pinned {
        std::string_view car;
        engine::Vector3 center;
        engine::Vector3 size;
    };
    // Hex floats spell out the exact bits, which a shortened decimal could round away. Each box
    // has its underside at about 0.3: for Rustbucket the centre is 1.605 high and the height is
    // 2.610, so 1.605 - 1.305 = 0.3. A change to a height therefore moves the centre by half as
    // much.
    const Pinned pinned[] = {
        {"Rustbucket",
         {0.0f, 0x1.9adf04p+0f, 0.0f},
         {0x1.a307aep+1f, 0x1.4e1234p+1f, 0x1.de859cp+2f}},
        {"Breadbox",
         {0.0f, 0x1.bf0c72p+0f, 0.0f},
         {0x1.a2bd1cp+1f, 0x1.723fa6p+1f, 0x1.df477ep+2f}},
        {"Redstreak",
         {0.0f, 0x1.3e1f5ap+0f, 0.0f},
         {0x1.a15d1cp+1f, 0x1.e2a51cp+0f, 0x1.f38122p+2f}},
        {"Voidcomet",
         {0.0f, 0x1.0d69b2p+0f, 0.0f},
         {0x1.a0a5f2p+1f, 0x1.8139ccp+0f, 0x1.ef0712p+2f}},
    };
    engine::Engine engine({.echoLog = false});
    RegisterCarTemplates(engine);
    for (const Pinned& expected : pinned) {
        SCOPED_TRACE(std::string(expected.car));
        const auto model = std::find_if(Cars().begin(), Cars().end(),
                                        [&](const CarModel& m) { return m.name == expected.car; });
        ASSERT_NE(model, Cars().end());
        // The box is checked twice, as computed from the model and as carried by an instantiated
        // car, so a template that strays from ChassisOf fails too.
        const BodyShape::Box chassis = ChassisOf(*model);
        EXPECT_EQ(chassis.centre, expected.center);
        EXPECT_EQ(chassis.size, expected.size);

        engine::GameObject* car =
            engine.resources().Instantiate(*engine.resources().Load(model->path));
        const auto* box = car->GetComponent<game::ChassisBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->center, expected.center);
        EXPECT_EQ(box->size, expected.size);
    }
}

// A car whose data sheet cannot make a car is not built: an error line names the car and the
// field, and the car loader puts the default car in the scene instead.
TEST(CarCatalogue, ABrokenDataSheetRefusesItsCarAndTheLoaderFallsBackToTheDefaultCar) {
    // None of the cases uses car 0, because the fallback needs that car's sheet intact and its
    // name must differ from the refused car's.
    struct Case {
        int car;
        const char* field;
        void (*spoil)(kit::vehicle::CarData&);
    };
    // Three kinds of bad value: zero, not-a-number and an empty list. NaN makes every ordered
    // comparison false, so a check written as "value <= 0" would let it through.
    const Case cases[] = {
        {3, "mass", [](kit::vehicle::CarData& s) { s.mass = 0.0f; }},
        {5, "peakTorque", [](kit::vehicle::CarData& s) { s.peakTorque = std::nanf(""); }},
        {9, "gears", [](kit::vehicle::CarData& s) { s.gears.clear(); }},
    };
    for (const Case& c : cases) {
        const std::string name(Cars()[static_cast<std::size_t>(c.car)].name);
        SCOPED_TRACE(name + " without a valid " + c.field);
        engine::Engine engine({.echoLog = false});
        // The spoiling is done on a local list that lives for one case, so the next case starts
        // with good sheets again.
        std::vector<kit::vehicle::CarData> sheets = CarHandlings();
        c.spoil(sheets[static_cast<std::size_t>(c.car)]);
        RegisterCarTemplates(engine, sheets);
        game::state::Write(engine.prefs(), game::state::CarID, c.car);
        {
            // The loader gets its paths while the scope is still open, and the saved CarID is
            // already written by then; the frame that follows must find both in place.
            engine::Engine::BuildScope scope(engine);
            engine.CreateObject("Loader")->AddComponent<game::VehicleLoader>()->vehiclesPaths =
                CarPaths();
        }
        engine.RunFrame();
        // The expected text joins name and field, as in "Car <name>: mass" for the first case.
        EXPECT_TRUE(engine.log().Contains("Car " + name + ": " + c.field, engine::LogLevel::Error));
        const engine::GameObject* car = engine.FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), std::string(Cars().front().name));
        EXPECT_NE(car->GetComponent<kit::vehicle::VehicleData>(), nullptr);
    }
}

} // namespace
} // namespace content::cars
