/*
 * Drives the main menu's two actions, loading a scene by name and quitting, and reads the result
 * from the scene manager, the log and the application's quit flag. LoadLevel shows the overlay at
 * once but the scene changes during the next frame, so the load tests call RunFrame before they
 * look at the active scene.
 */
#include "game/lobby/MainMenu.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

class MainMenuTest : public LobbyTest {
protected:
    MainMenuTest() {
        engine.scenes().Register(0, "Garage", [](engine::Engine&) {});
        engine.scenes().Register(2, "Shop", [](engine::Engine&) {});
        menu = engine.CreateObject("Menu")->AddComponent<MainMenu>();
        loading = engine.CreateObject("Loading");
        loading->SetActive(false);
        menu->Loading = loading;
    }
    // The quit request is static state that outlives this test's engine. Left set, it would fail
    // the assertion that opens the exit test.
    ~MainMenuTest() override { engine::Application::ClearQuit(); }

    MainMenu* menu = nullptr;
    engine::GameObject* loading = nullptr;
};

TEST_F(MainMenuTest, LoadLevelShowsTheOverlayThenLoadsTheSceneByName) {
    menu->LoadLevel("Shop");
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(engine.scenes().activeSceneIndex(), -1) << "a plain load, at the next frame";
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Shop");
}

TEST_F(MainMenuTest, AnUnknownSceneIsAnErrorLineAndTheSceneStays) {
    menu->LoadLevel("Nowhere");
    engine.RunFrame();
    // An active index of -1 means no scene has been loaded yet, so the failed load changed
    // nothing.
    EXPECT_EQ(engine.scenes().activeSceneIndex(), -1);
    EXPECT_TRUE(LoggedError("Nowhere"));
}

TEST_F(MainMenuTest, WithoutAnOverlayTheSceneStillLoads) {
    menu->Loading = nullptr;
    menu->LoadLevel("Garage");
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Garage");
}

TEST_F(MainMenuTest, ExitAsksTheAppForTheOrderlyExit) {
    ASSERT_FALSE(engine::Application::quitRequested());
    menu->Exit();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(engine.log().Contains("MainMenu: the player quit the game"));
}

} // namespace
} // namespace game::test
