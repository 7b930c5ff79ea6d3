#pragma once

#include "engine/object/Component.h"

namespace game {

/// Switches the engine's debug log off when it starts: every later line of the game is
/// dropped, in this scene and the ones after it (nothing in the game switches it back on). Only the
/// store's own errors, which protect saved data, still reach standard error.
class OffDebug final : public engine::Component {
public:
    void Start() override;
};

} // namespace game
