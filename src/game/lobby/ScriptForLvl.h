#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

/// The player's rank, shown as a number with two badges: red from rank 4, yellow as well from
/// rank 8. The rank is the rating ("CurrentELO") in whole hundreds, recomputed at every start,
/// which also corrects the one-step rank changes a ranked run makes.
class ScriptForLvl final : public engine::Component {
public:
    /// Rating points per rank.
    static constexpr std::int32_t kPointsPerRank = 100;

    /// The badges; the game only ever shows them, so they start as the scene has them.
    engine::Ref<engine::GameObject> redLvl;
    engine::Ref<engine::GameObject> yellowLvl;
    /// Shows the rank.
    engine::Ref<engine::Text> CurLVL;
    /// An optional second display of the same rank; used when `redLvlLOSE` is set.
    engine::Ref<engine::GameObject> redLvlLOSE;
    engine::Ref<engine::GameObject> yellowLvlLOSE;
    engine::Ref<engine::Text> CurLVLLOSE;

    /// Creates "CurrentELO" = 0 when absent, stores "CurrentRank" = rating / 100 and shows it.
    void Start() override;
};

} // namespace game
