/*
 * Boots a whole game on a scratch data directory and checks which scene is active afterwards.
 */
#include "app/Game.h"

#include "engine/runtime/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Game, BootsIntoTheLobbyScene) {
    const auto dir = std::filesystem::temp_directory_path() / "serpentine-game-test";
    // A run that crashed midway leaves its files behind, so they are cleared before booting.
    std::filesystem::remove_all(dir);
    app::Game game({.dataDir = dir, .echoLog = false});
    game.Boot();
    EXPECT_EQ(game.engine().scenes().activeSceneIndex(), 0);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Garage");
    std::filesystem::remove_all(dir);
}

} // namespace
