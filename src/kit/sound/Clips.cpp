/*
 * Builds a clip from a name, a length and a recipe moved into shared samples.
 */
#include "kit/sound/Clips.h"

#include <memory>
#include <utility>

namespace kit::sound {

engine::AudioClip SynthClip(std::string name, float length, engine::AudioSamples::Recipe recipe) {
    return {std::move(name), length, std::make_shared<engine::AudioSamples>(std::move(recipe))};
}

} // namespace kit::sound
