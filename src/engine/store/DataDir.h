#pragma once

#include <filesystem>

namespace engine {

/// Name of the preference database inside the data folder.
constexpr const char* kPrefsFileName = "prefs.db";

/// The per-user data folder, from the first usable source: SERPENTINE_DATA_DIR (non-empty),
/// $XDG_DATA_HOME/serpentine (non-empty and absolute), $HOME/.local/share/serpentine (non-empty),
/// else ./serpentine-data. Reads the environment on every call; creates nothing.
std::filesystem::path DefaultDataDir();

} // namespace engine
