#pragma once

#include <optional>
#include <string>

namespace app::window {

/// The one-line reason there is no display to try a window on, or nullopt when a display
/// server is named (DISPLAY or WAYLAND_DISPLAY) or a video driver is asked for by name
/// (SDL_VIDEODRIVER, taken as it is). Reads only the environment, so the headless program can
/// decide without loading any window library.
std::optional<std::string> NoDisplayNamed();

/// The start of every no-display message, which the player and the tests look for.
inline constexpr const char* kNoDisplay = "no display to open a window on";

} // namespace app::window
