#include "engine/store/DataDir.h"

#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

/// The variable's value, or empty when it is unset.
std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

std::filesystem::path DefaultDataDir() {
    if (const std::string_view dir = Env("SERPENTINE_DATA_DIR"); !dir.empty()) {
        return std::filesystem::path(dir);
    }
    // A relative XDG_DATA_HOME is invalid and must be ignored, not resolved against the cwd.
    if (const std::filesystem::path xdg(Env("XDG_DATA_HOME")); !xdg.empty() && xdg.is_absolute()) {
        return xdg / "serpentine";
    }
    if (const std::string_view home = Env("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "serpentine";
    }
    return std::filesystem::path(".") / "serpentine-data";
}

} // namespace engine
