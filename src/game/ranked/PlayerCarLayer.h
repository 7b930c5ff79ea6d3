#pragma once

#include "engine/object/Component.h"
#include "kit/TagsAndLayers.h"

namespace game {

/// Puts the player's car (the object tagged "Player") and every object under it on `layer` when
/// the scene starts. The car is created by the scene's car loader, after the scene is built, so
/// the scene cannot set its layer itself; the ranked finish line answers only to that layer.
class PlayerCarLayer final : public engine::Component {
public:
    /// 0-31.
    int layer = kit::layer::kPlayerCar;

    /// A scene without a player's car changes nothing, with a warning line.
    void Start() override;
};

} // namespace game
