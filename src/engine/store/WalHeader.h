#pragma once

#include <filesystem>

namespace engine {

/// What lies in a database's write-ahead log file (`<file>-wal`), judged by its 32-byte header
/// alone. Frames after a sound header are SQLite's to judge: a torn last frame is a normal
/// leftover of a crash, and SQLite stops reading at the first frame whose checksum fails.
enum class WalContent {
    None,    ///< no log, or an empty one
    Sound,   ///< a header SQLite will accept
    Damaged, ///< bytes that are not a log: SQLite would discard them without a word
};

WalContent InspectWal(const std::filesystem::path& database);

} // namespace engine
