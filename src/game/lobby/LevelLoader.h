#pragma once

#include "engine/object/Component.h"
#include "game/lobby/MarkerList.h"
#include "kit/TagsAndLayers.h"

#include <string_view>

namespace game {

/// The level scene: it holds the root object of every level (0 the open free ride, 1 and up
/// the parking levels) and shows only the one stored in "LevelID".
class LevelLoader final : public engine::Component {
public:
    /// Before the scene's other components, so that the levels not shown never run their
    /// creation steps (a hidden object's components are created when it is first shown).
    static constexpr int kExecutionOrder = -500;
    /// Tag of the free ride's pointer to the first parking level.
    static constexpr std::string_view kTargetTag = kit::tag::kTarget;

    /// The root object of each level, by level index.
    ObjectList Levels;

    /// Hides every level, then shows level "LevelID"; one at or past the end of the list shows
    /// the last level. A negative "LevelID" shows none and writes an error line.
    void Awake() override;
    /// Once a level has been passed, the free ride hides the object tagged "Target".
    void Start() override;
};

} // namespace game
