#pragma once

#include "engine/object/Component.h"

namespace engine {

class Engine;

/// The ears of the scene. While no enabled listener sits on an active object nothing is heard
/// (the pause menu silences the game by disabling it); sources keep their playback state.
class AudioListener final : public Component {
public:
    AudioListener() = default;

    /// Whether some enabled listener of an active object exists.
    static bool AnyListening(const Engine& engine);
};

} // namespace engine
