/*
 * Derives the rank from the saved rating once per start, stores it and fills one or two displays;
 * the first picks its badges by rating points, the second by rank.
 */
#include "game/lobby/ScriptForLvl.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/state/Key.h"
#include "game/state/SavedKeys.h"

#include <string>

namespace game {

namespace {
// The thresholds of the badges, in rating points and in ranks.
constexpr std::int32_t kRedPoints = 400;
constexpr std::int32_t kYellowPoints = 800;
constexpr std::int32_t kRedAboveRank = 3;
constexpr std::int32_t kYellowAboveRank = 7;
} // namespace

void ScriptForLvl::Start() {
    engine::PrefStore& prefs = engine().prefs();
    if (!state::Exists(prefs, state::CurrentELO)) {
        state::Write(prefs, state::CurrentELO, std::int32_t{0});
    }
    const std::int32_t rating = state::Read(prefs, state::CurrentELO);
    // Integer division truncates toward zero: a rating of -150 (bad stored data) is rank -1.
    const std::int32_t rank = rating / kPointsPerRank;
    state::Write(prefs, state::CurrentRank, rank);

    // Both displays agree for the same rating: 400 points is rank 4, the first above 3, and 799 is
    // rank 7, which still shows red only.
    if (rating >= kRedPoints) {
        redLvl->SetActive(true);
        if (rating >= kYellowPoints) {
            yellowLvl->SetActive(true);
        }
    }
    const std::string text = engine::FormatInt(rank);
    CurLVL->SetText(text);

    // This one reference decides for the whole second display, so yellowLvlLOSE and CurLVLLOSE
    // must be set along with it.
    if (redLvlLOSE) {
        if (rank > kRedAboveRank) {
            redLvlLOSE->SetActive(true);
            if (rank > kYellowAboveRank) {
                yellowLvlLOSE->SetActive(true);
            }
        }
        CurLVLLOSE->SetText(text);
    }
}

} // namespace game
