/*
 * Turns the animator's state into sound each frame: the purr's volume follows the state for as
 * long as it lasts, while the meow needs a change of state.
 */
#include "game/ambient/CatVoice.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace game {

void CatVoice::LateUpdate() {
    const engine::Animator* cat = animator.Get();
    if (cat == nullptr) {
        return;
    }
    const int state = cat->currentState();
    const bool entered = state != lastState_;
    // Recorded whether or not a meow can play, so one missed on entry is not made up later.
    lastState_ = state;
    const std::string name = cat->currentStateName();

    if (engine::AudioSource* source = purr.Get()) {
        const float wanted = name == sleepState ? purrVolume : 0.0f;
        // At the default rate of 0.5 per second, a swell from silence to 0.4 takes 0.8 seconds.
        const float step = purrRate * engine().time().deltaTime();
        source->SetVolume(engine::Mathf::MoveTowards(source->volume(), wanted, step));
        if (source->volume() > 0.0f && !source->isPlaying() && source->isActiveAndEnabled()) {
            source->Play();
        }
    }
    if (entered && name == meowState) {
        if (engine::AudioSource* source = voice.Get();
            source != nullptr && source->isActiveAndEnabled()) {
            source->PlayOneShot(meowClip);
        }
    }
}

} // namespace game
