#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"

namespace game {

/// On a level's root: the level's own interface (its panels and labels, which live under the
/// scene's canvas) is shown exactly while the level is, so the levels not played show nothing.
class LevelInterface final : public engine::Component {
public:
    engine::Ref<engine::GameObject> panels;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
