#pragma once

#include "engine/object/Component.h"
#include "kit/tween/Tweens.h"

#include <string_view>

namespace engine {
class Engine;
}

namespace kit::tween {

/// Advances a tween set every frame on the main thread: scaled tweens with the scaled frame time
/// (so they hold still while the time scale is 0), unscaled ones with the real frame time.
///
/// The game reaches the engine's set through `For(engine)`, which creates the runner on demand on
/// a root object of its own that survives scene loads, so a tween is never cut off by the
/// component that started it. A scene or test may add a runner itself instead; `For` then uses
/// it. Tweens that drive scene objects should name one as their owner, so they stop silently
/// when a scene load destroys it.
class TweenRunner final : public engine::Component {
public:
    /// Before the game's frame steps, so they see this frame's tweened values.
    static constexpr int kExecutionOrder = -900;
    /// Name of the object `For` creates.
    static constexpr std::string_view kObjectName = "TweenRunner";

    /// The tween set of the engine's first active and enabled runner, creating one if there is
    /// none. The reference lasts as long as that runner (destroying its object ends its tweens).
    static Tweens& For(engine::Engine& engine);

    Tweens& tweens() { return tweens_; }

    void Awake() override;
    void Update() override;

private:
    Tweens tweens_;
};

} // namespace kit::tween
