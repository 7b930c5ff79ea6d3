#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"
#include "game/levels/ParkingManager.h"

#include <string>

namespace game {

/// The level-complete screen's buttons: continue to the next level, retry this one, or exit
/// to the lobby, which grants the first-completion bonus to a level passed with collisions.
class Success final : public engine::Component {
public:
    /// Coins of the first-completion bonus on exit.
    static constexpr std::int32_t kExitBonus = 10000;

    /// The loading overlay, shown by every button.
    engine::Ref<engine::GameObject> loading;
    /// The level manager, found at the end of the first frame.
    engine::Ref<ParkingManager> manager;
    /// The scene the exit button loads.
    std::string garageName = "Garage";

    void Start() override;

    /// Shows or hides the manager's hint.
    void ActiveHelper();
    /// The next level: "LevelID" + 1 and the scene again. Past the last level the scene shows
    /// the last one again.
    void Continue();
    /// The same level again.
    void Retry();
    /// To the lobby; the next level to pass ("SuccessLevels") earns the bonus here.
    void Exit();

private:
    engine::Routine FindManager();
    void ShowLoading();
};

} // namespace game
