#pragma once

#include "kit/sound/SoundRecipes.h"
#include "kit/vehicle/CarData.h"

namespace game {

/// The voice of an engine of `layout`: how many times it fires in a cycle, how evenly, how
/// harsh, and whether two banks beat against each other.
kit::sound::EngineLayout EngineVoice(kit::vehicle::EngineLayout layout);

} // namespace game
