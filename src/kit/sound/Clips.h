#pragma once

#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

namespace kit::sound {

/// A clip whose samples `recipe` makes the first time it is heard.
engine::AudioClip SynthClip(std::string name, float length, std::vector<float> (*recipe)());

} // namespace kit::sound
