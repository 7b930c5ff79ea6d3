/*
 * Scans the listeners found in the scene up to the first enabled one; finding none means silence.
 */
#include "engine/audio/AudioListener.h"

#include "engine/runtime/Engine.h"

namespace engine {

bool AudioListener::AnyListening(const Engine& engine) {
    for (const AudioListener* listener : engine.FindObjectsOfType<AudioListener>()) {
        if (listener->enabled()) {
            return true;
        }
    }
    return false;
}

} // namespace engine
