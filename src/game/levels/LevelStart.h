#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace game {

/// On a level's root: where the player's car starts that level. When the level is shown, before
/// the car is loaded, it moves the scene's car spawn point to its own position and heading.
class LevelStart final : public engine::Component {
public:
    /// After the level loader, which shows the level, and before the car loader.
    static constexpr int kExecutionOrder = -400;

    engine::Ref<engine::Transform> spawn;

    void Awake() override;
};

} // namespace game
