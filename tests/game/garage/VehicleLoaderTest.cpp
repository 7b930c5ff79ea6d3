/*
 * Checks which car a VehicleLoader puts into the scene for a saved "CarID", and at what pose. Each
 * test stores the index first and then calls BuildLoader, because the car is expected as soon as
 * the build scope has closed, with no frame in between. Cars() then looks up the outcome by tag.
 */
#include "game/garage/VehicleLoader.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/garage/TestCars.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

class VehicleLoaderTest : public ::testing::Test {
protected:
    // Four cars make 0 to 3 the valid indices, so 4 is the first one past the end.
    VehicleLoaderTest() { paths_ = test::RegisterTestCars(engine, 4); }

    /// A loader at (5, 0, 3) turned 90° right, built as a scene builds it.
    void BuildLoader() {
        engine::Engine::BuildScope scope(engine);
        engine::GameObject* spawn = engine.CreateObject("Spawn");
        spawn->transform().SetPositionAndRotation({5.0f, 0.0f, 3.0f},
                                                  engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        // The paths are assigned after AddComponent; the surrounding scope keeps the loader from
        // acting before they are there.
        spawn->AddComponent<VehicleLoader>()->vehiclesPaths = paths_;
    }

    std::vector<engine::GameObject*> Cars() const {
        return engine.FindGameObjectsWithTag("Player", true);
    }

    engine::Engine engine{{.echoLog = false}};
    std::vector<std::string> paths_;
};

TEST_F(VehicleLoaderTest, CreatesTheSavedCarAtTheLoadersPose) {
    engine.prefs().SetInt("CarID", 2);
    BuildLoader();
    const std::vector<engine::GameObject*> cars = Cars();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->name(), "Car2");
    const engine::Vector3 position = cars[0]->transform().position();
    EXPECT_FLOAT_EQ(position.x, 5.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    // The angle has gone through a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(cars[0]->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(VehicleLoaderTest, CreatesNoSecondCarWhenTheSceneHasAPlayer) {
    engine.prefs().SetInt("CarID", 1);
    // Has to exist before the loader is built, since the loader decides during the build.
    engine.CreateObject("Placed")->SetTag("Player");
    BuildLoader();
    const std::vector<engine::GameObject*> cars = Cars();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->name(), "Placed");
}

TEST_F(VehicleLoaderTest, ASavedCarOutsideTheListCreatesNothingAndSaysSo) {
    // Just past the end, far past it, and below zero. The log is cleared for each value, so an
    // earlier message cannot satisfy a later check.
    for (const int bad : {4, 99, -1}) {
        engine.prefs().SetInt("CarID", bad);
        engine.log().Clear();
        BuildLoader();
        EXPECT_TRUE(Cars().empty()) << bad;
        EXPECT_TRUE(engine.log().Contains("car " + std::to_string(bad) + " is outside the car list",
                                          engine::LogLevel::Error))
            << bad;
    }
}

TEST_F(VehicleLoaderTest, ACarWhoseTemplateFailsGivesTheDefaultCarAndSaysSo) {
    engine.resources().Register("Cars/Missing",
                                [](engine::Engine&) -> engine::GameObject* { return nullptr; });
    engine.resources().Register("Cars/Throwing", [](engine::Engine&) -> engine::GameObject* {
        throw std::runtime_error("mesh data is corrupt");
    });
    // One template returns null, one throws and one was never registered; the three must end in
    // the same fallback.
    for (const std::string bad : {"Cars/Missing", "Cars/Throwing", "Cars/Unregistered"}) {
        // The previous pass left its fallback car behind. It has to be gone, frame included, or
        // the next loader would find a player and create nothing.
        for (engine::GameObject* car : Cars()) {
            engine.Destroy(car);
        }
        engine.RunFrame();
        engine.log().Clear();
        // Only entry 3 is spoiled. Entry 0 still works, which is why "Car0" is the expected
        // fallback.
        paths_[3] = bad;
        engine.prefs().SetInt("CarID", 3);
        BuildLoader();
        const std::vector<engine::GameObject*> cars = Cars();
        ASSERT_EQ(cars.size(), 1u) << bad;
        EXPECT_EQ(cars[0]->name(), "Car0") << bad;
        EXPECT_TRUE(engine.log().Contains("car 3 did not load; using the default car",
                                          engine::LogLevel::Error))
            << bad;
    }
}

} // namespace
} // namespace game
