#pragma once

#include "engine/audio/AudioClip.h"

#include <string>

namespace kit::sound {

/// A clip whose samples `recipe` makes the first time it is heard.
engine::AudioClip SynthClip(std::string name, float length, engine::AudioSamples::Recipe recipe);

} // namespace kit::sound
