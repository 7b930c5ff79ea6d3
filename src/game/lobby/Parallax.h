#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"

namespace game {

/// Scrolls the texture of its object's UI image sideways with game time (a drifting backdrop).
///
/// The offset goes to the image's material itself, which is shared: every image that uses the
/// same material scrolls with it. An image without a material of its own (the default UI
/// material) or an object without an image has nothing to scroll and is left alone.
class Parallax final : public engine::Component {
public:
    /// Texture repeats per second of game time.
    float speed = 0.5f;
    /// Offset at game time 0, in texture repeats.
    float start = 0.0f;
    /// The offset last applied; y stays 0.
    engine::Vector2 offset{0.0f, 0.0f};

    /// offset.x = start + seconds since the game started x speed, into the material.
    void Update() override;
};

} // namespace game
