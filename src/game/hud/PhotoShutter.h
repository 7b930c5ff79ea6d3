#pragma once

#include "engine/object/Component.h"

namespace engine {
class Engine;
}

namespace game {

/// Where the shutter's photos go to be taken: the window, which takes one after drawing the
/// scene of the frame it was asked in and before the interface, so that the picture shows the
/// scene alone. A headless run has no window to take them.
struct PhotoDesk {
    /// A window that takes photos is open.
    bool window = false;
    /// A photo has been asked for and not taken yet (asking twice in a frame takes one).
    bool asked = false;
};

/// The camera's shutter of a driving scene: `TakePhoto` (the photo panel's shutter button, or
/// the P key) saves a picture of the scene without the interface. Where it goes and what the
/// player is told is the window's business; headless it writes a warning line and nothing else.
class PhotoShutter final : public engine::Component {
public:
    /// The key that presses the shutter.
    static constexpr const char* kKey = "p";

    /// Asks for a photo of this frame.
    void TakePhoto();

    /// The engine's photo desk.
    static PhotoDesk& Desk(engine::Engine& engine);

    void Update() override;
};

} // namespace game
