/*
 * Starts a rank display on a stored rating and checks what start-up derives from it: the rank
 * written to the store, the level texts and the red and yellow badges. Start fills the store and
 * the fields but runs no frame, so a test can still change a badge before RunFrame triggers the
 * calculation.
 */
#include "game/lobby/ScriptForLvl.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace game::test {
namespace {

/// A rank display with both badge sets hidden, as a scene opens, started on a store holding
/// "CurrentELO" = `rating` (absent when unset).
class ScriptForLvlTest : public LobbyTest {
protected:
    // An unset rating leaves the key as it is and does not erase an older one. Without the second
    // display its three fields stay unset, and start-up has to cope with that.
    ScriptForLvl* Start(std::optional<std::int32_t> rating, bool secondDisplay = true) {
        if (rating) {
            engine.prefs().SetInt("CurrentELO", *rating);
        }
        engine::Engine::BuildScope scope(engine);
        display = engine.CreateObject("Rank")->AddComponent<ScriptForLvl>();
        display->redLvl = Hidden("Red");
        display->yellowLvl = Hidden("Yellow");
        display->CurLVL = engine.CreateObject("Level")->AddComponent<engine::Text>();
        if (secondDisplay) {
            display->redLvlLOSE = Hidden("RedLose");
            display->yellowLvlLOSE = Hidden("YellowLose");
            display->CurLVLLOSE = engine.CreateObject("LevelLose")->AddComponent<engine::Text>();
        }
        return display;
    }

    engine::GameObject* Hidden(const std::string& name) {
        engine::GameObject* badge = engine.CreateObject(name);
        badge->SetActive(false);
        return badge;
    }

    ScriptForLvl* display = nullptr;
};

TEST_F(ScriptForLvlTest, RankIsTheRatingInHundredsWithRedFromFourAndYellowFromEight) {
    struct Case {
        std::optional<std::int32_t> rating;
        std::int32_t rank;
        bool red;
        bool yellow;
    };
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // The unset case must come first, as later ones store a rating. Integer division drops the
    // remainder towards zero, so 399 gives 3 and -150 gives -1. At rank 8 yellow joins red and
    // does not replace it.
    for (const Case& c :
         {Case{std::nullopt, 0, false, false}, Case{399, 3, false, false},
          Case{400, 4, true, false}, Case{799, 7, true, false}, Case{800, 8, true, true},
          Case{-150, -1, false, false}, Case{top, top / 100, true, true}}) {
        // Earlier displays are not destroyed; the checks look only at the newest one, through the
        // display pointer.
        Start(c.rating);
        engine.RunFrame();
        const std::string at = std::to_string(c.rating.value_or(-100));
        EXPECT_EQ(Int("CurrentRank"), c.rank) << at;
        // Int returns -12345 for a missing key, so a 0 in the unset case proves that start-up
        // stored the rating.
        EXPECT_EQ(Int("CurrentELO"), c.rating.value_or(0)) << at;
        EXPECT_EQ(display->redLvl->activeSelf(), c.red) << at;
        EXPECT_EQ(display->yellowLvl->activeSelf(), c.yellow) << at;
        EXPECT_EQ(display->redLvlLOSE->activeSelf(), c.red) << at;
        EXPECT_EQ(display->yellowLvlLOSE->activeSelf(), c.yellow) << at;
        EXPECT_EQ(display->CurLVL->text(), std::to_string(c.rank)) << at;
        EXPECT_EQ(display->CurLVLLOSE->text(), std::to_string(c.rank)) << at;
    }
}

TEST_F(ScriptForLvlTest, AStaleRankIsCorrectedAndBadgesAreNeverHidden) {
    // A rating of 250 gives rank 2, so the stored 9 must be replaced and not trusted.
    engine.prefs().SetInt("CurrentRank", 9);
    Start(250, false);
    display->yellowLvl->SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(Int("CurrentRank"), 2);
    // Rank 2 is below the yellow limit of 8, yet the badge shown by hand stays: start-up only
    // switches badges on.
    EXPECT_TRUE(display->yellowLvl->activeSelf());
    EXPECT_FALSE(display->redLvl->activeSelf());
    EXPECT_EQ(display->CurLVL->text(), "2");
}

} // namespace
} // namespace game::test
