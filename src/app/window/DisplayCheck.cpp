#include "app/window/DisplayCheck.h"

#include <cstdlib>

namespace app::window {

std::optional<std::string> NoDisplayNamed() {
    // Without a display server named, SDL would probe its drivers (with noise on standard error
    // from the ones that fail) and may settle on one that draws into memory, which a player
    // would not see.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        return std::string(kNoDisplay) + " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    return std::nullopt;
}

} // namespace app::window
