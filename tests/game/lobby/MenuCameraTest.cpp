/*
 * Runs one frame in a fresh engine for each value of garageScene and expects the camera's object
 * to be switched off when the flag is true and left on otherwise.
 */
#include "game/lobby/MenuCamera.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(MenuCameraTest, HidesItselfInTheScenesThatSayTheyAreGarages) {
    for (const bool garage : {true, false}) {
        engine::Engine engine({.echoLog = false});
        engine::GameObject* camera = engine.CreateObject("MenuCamera");
        camera->AddComponent<MenuCamera>()->garageScene = garage;
        engine.RunFrame();
        EXPECT_EQ(camera->activeSelf(), !garage) << garage;
    }
}

} // namespace
} // namespace game::test
