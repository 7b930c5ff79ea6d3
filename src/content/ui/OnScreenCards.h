#pragma once

#include "engine/object/Component.h"

namespace content::ui {

/// On a strip of cards that slides sideways (a swipe menu's items): a card that reaches past the
/// edge of the screen is hidden and lets the pointer through until the strip brings it back, so
/// a strip longer than the screen never shows half a card or takes a press off screen.
class OnScreenCards final : public engine::Component {
public:
    void Update() override;
};

} // namespace content::ui
