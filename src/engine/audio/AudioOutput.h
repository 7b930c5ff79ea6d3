#pragma once

namespace engine {

class Engine;

/// Where the scene's sources are heard: a sound device, a recording, or nothing. The engine
/// hands it the scene once at the end of every frame.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// The engine has made this its output, between frames: what played before is not its to
    /// hear.
    virtual void Attach(Engine& engine) = 0;

    /// Brings what is heard up to date with the sources, and the listener, of this frame, which
    /// lasted `unscaledSeconds` of real time.
    virtual void EndFrame(Engine& engine, float unscaledSeconds) = 0;
};

} // namespace engine
