#pragma once

#include <SDL.h>

namespace app::window {

/// The engine's name for a key ("a".."z", "0".."9", "left", "right", "up", "down", "space",
/// "escape", "return"); null for keys the game has no name for.
const char* KeyName(SDL_Keycode key);

} // namespace app::window
