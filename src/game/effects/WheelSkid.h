#pragma once

#include "engine/object/Component.h"

namespace engine {
class Engine;
}

namespace game {

/// Tyre-slip effects of one wheel: smoke, screech and skid marks while it slides.
///
/// For now this holds only the two switches shared by every wheel, which the graphics quality
/// setting turns down on weaker devices; the skid-mark component builds on these. Both are held
/// by the engine's `state::Session`, full effects until a quality level says otherwise.
class WheelSkid : public engine::Component {
public:
    /// Scales the tyre smoke of every wheel: 0.0 (none) to 1.0 (full).
    static float& s_density(engine::Engine& engine);
    /// Whether sliding wheels lay skid marks; smoke and screech do not depend on it.
    static bool& s_skidmarks(engine::Engine& engine);
};

} // namespace game
