#include "game/effects/CarLamps.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

// The brake lights follow whichever controller the car has now: one added after the lamps
// started, and none once it is gone (the lamps then keep what they last showed).
TEST(CarLampsTest, BrakeLightsFollowTheControllerTheCarHasNow) {
    engine::Engine::Settings settings;
    settings.echoLog = false;
    engine::Engine engine(settings);
    engine::GameObject* car = engine.CreateObject("Car");
    auto* lamps = car->AddComponent<CarLamps>();
    lamps->tailLights = std::make_shared<engine::Material>();
    engine.RunFor(0.1f);
    EXPECT_FALSE(lamps->braking());

    auto* controller = car->AddComponent<kit::vehicle::VehicleController>();
    controller->playerCar = false;
    controller->SetInput({.brake = 1.0f});
    engine.RunFrame();
    EXPECT_TRUE(lamps->braking());
    EXPECT_EQ(lamps->tailLights->emission(), CarLamps::kBrakeGlow);

    engine.Destroy(controller);
    engine.RunFrame();
    lamps->SetBraking(false);
    engine.RunFrame();
    EXPECT_FALSE(lamps->braking());
}

} // namespace
} // namespace game
