#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "game/lobby/MarkerList.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace game {

/// The level chooser: one button per level (0 the open free ride, 1 and up the parking
/// levels), a lock on every level not reached yet, a marker on every level passed, and a play
/// button. One instance sits in the lobby, one inside the pause overlay of a driving scene.
///
/// A level is reached when every level before it is passed: with "SuccessLevels" = n, levels 0
/// to n are open and levels 0 to n - 1 carry their marker.
class LevelSelect final : public engine::Component {
public:
    /// Build index of the free ride and parking levels, which the lobby's chooser opens.
    static constexpr int kLevelScene = 1;

    /// One lock per level, by level index; they also set how many levels there are.
    ObjectList Locks;
    /// One passed-level marker per level, by level index.
    ObjectList star3Level;
    /// The loading overlay; optional.
    engine::Ref<engine::GameObject> loading;
    /// True for the lobby's instance, false for the one in a driving scene's pause overlay.
    bool inGarage = false;
    /// Levels passed ("SuccessLevels"), read when the chooser starts.
    std::int32_t temp = 0;
    /// The level chosen.
    std::int32_t tempID = 0;
    /// 1 while the last level asked for is still locked, else 0.
    std::int32_t flagForCoslil = 0;

    /// Hides the locks of the open levels and shows the markers of the passed ones.
    void Start() override;

    /// Chooses level `id`; a locked one only sets `flagForCoslil` and keeps the choice. An `id`
    /// that is no level of the chooser (no entry in `Locks`) stops with an error line.
    void SelectLevel(std::int32_t id);
    /// Launches the chosen level: stores "LevelID", then the lobby's instance loads the level
    /// scene and the driving scene's instance resumes its pause menu and reloads its scene.
    /// Does nothing while the level asked for is locked or the current car is not owned.
    void SelectLevelNow();
};

} // namespace game
