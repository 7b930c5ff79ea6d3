#pragma once

namespace engine {
class Engine;
}

namespace content::ui {

/// The scene's interface sounds: "UiSounds", a 2D source with a `game::UiSounds` that clicks on
/// every button press and chimes when the coins change. Every scene builds one.
void BuildInterfaceSounds(engine::Engine& engine);

} // namespace content::ui
