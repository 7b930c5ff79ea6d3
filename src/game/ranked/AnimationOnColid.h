#pragma once

#include "engine/object/Component.h"

namespace game {

/// Marks the ranked scene's crash indicator, so that every traffic car's collision reporter can
/// find the one shared indicator, hidden or not. It has no behaviour of its own.
class AnimationOnColid final : public engine::Component {};

} // namespace game
