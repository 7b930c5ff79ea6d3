#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <string>

namespace engine {
class Animator;
class AudioSource;
} // namespace engine

namespace game {

/// What a cat is heard doing, from its animator's state: a purr that swells while it is in the
/// sleeping state and fades when it wakes, and a meow each time it enters the calling state.
/// Both sources are the scene's (placed on the cat, so they are heard where it is).
class CatVoice final : public engine::Component {
public:
    /// After the animator has taken this frame's transitions.
    static constexpr int kExecutionOrder = 9100;

    // ---- Scene-set fields ----
    engine::Ref<engine::Animator> animator;
    /// A looping source with the purr; its volume is this component's.
    engine::Ref<engine::AudioSource> purr;
    /// The source the meow is played on, once per call.
    engine::Ref<engine::AudioSource> voice;
    engine::AudioClip meowClip;
    std::string sleepState = "Sleep";
    std::string meowState = "Meow";
    /// The purr's loudness at its fullest, 0..1, and how fast it swells and fades (per second).
    float purrVolume = 0.4f;
    float purrRate = 0.5f;

    void LateUpdate() override;

private:
    int lastState_ = -1;
};

} // namespace game
