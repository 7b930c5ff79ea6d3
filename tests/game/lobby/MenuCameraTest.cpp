#include "game/lobby/MenuCamera.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test {
namespace {

TEST(MenuCameraTest, HidesItselfInScenesWhoseNameHoldsGarage) {
    struct Case {
        const char* scene;
        bool shown;
    };
    for (const Case& c : {Case{"Garage", false}, Case{"TuningGarage2", false}, Case{"garage", true},
                          Case{"FreeRide", true}}) {
        engine::Engine engine({.echoLog = false});
        engine::GameObject* camera = nullptr;
        engine.scenes().Register(0, c.scene, [&camera](engine::Engine& e) {
            camera = e.CreateObject("MenuCamera");
            camera->AddComponent<MenuCamera>();
        });
        engine.scenes().LoadScene(0);
        engine.RunFrame();
        EXPECT_EQ(camera->activeSelf(), c.shown) << c.scene;
    }
}

} // namespace
} // namespace game::test
