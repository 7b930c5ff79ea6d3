/*
 * Checks that OffDebug turns the engine log off once its object is active, keeping the lines
 * already written.
 */
#include "game/lobby/OffDebug.h"

#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST_F(LobbyTest, OffDebugDropsEveryLaterLine) {
    engine::GameObject* holder = engine.CreateObject("DebugSwitch");
    // Hiding the object before the component is added lets a frame pass without the switch acting.
    holder->SetActive(false);
    holder->AddComponent<OffDebug>();
    engine.RunFrame();
    engine.log().Info("while hidden");
    EXPECT_TRUE(engine.log().Contains("while hidden"));

    holder->SetActive(true);
    engine.RunFrame();
    engine.log().Error("game error");

    EXPECT_FALSE(engine.log().Enabled());
    EXPECT_TRUE(engine.log().Contains("Debug log switched off"));
    EXPECT_FALSE(engine.log().Contains("game error"));
}

} // namespace
} // namespace game::test
