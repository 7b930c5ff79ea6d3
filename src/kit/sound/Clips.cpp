#include "kit/sound/Clips.h"

#include <memory>
#include <utility>

namespace kit::sound {

engine::AudioClip SynthClip(std::string name, float length, std::vector<float> (*recipe)()) {
    return {std::move(name), length, std::make_shared<engine::AudioSamples>(recipe)};
}

} // namespace kit::sound
