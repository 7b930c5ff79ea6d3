#pragma once

#include <filesystem>
#include <system_error>

namespace engine {

/// Keeping a preference file the game cannot use, so that nothing a player saved is ever
/// destroyed: the file travels with the files SQLite keeps next to it (`-wal`, `-shm`,
/// `-journal`), under a name no earlier copy holds.

/// `<name>.bad-YYYYMMDD-HHMMSS[-N]` next to `file`, free for the file and each of its sidecars;
/// empty when a thousand candidates are all taken.
std::filesystem::path FreeAsideName(const std::filesystem::path& file);

/// Renames `file` and the sidecars it has to `aside` and its sidecar names.
std::error_code MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside);

/// Copies `file` and the sidecars it has, byte for byte, leaving them in place.
std::error_code CopyAside(const std::filesystem::path& file, const std::filesystem::path& aside);

} // namespace engine
