#pragma once

#include "app/Script.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

/// The longest script read: far beyond any hand-written or generated tour, and a clear error
/// instead of reading without end from a device or a runaway pipe.
inline constexpr std::size_t kScriptSizeLimit = std::size_t{4} << 20;

/// Reads a whole script and parses it. `file` is a regular file or a pipe (a FIFO, or a
/// `/dev/fd/N` a shell passes); "-" reads `standardInput` instead, which may also be a terminal,
/// and names it "<stdin>" in messages. Anything else (a folder, a device, a socket), a read
/// error, or more than `kScriptSizeLimit` bytes is refused. On failure writes one line to `err`:
/// "FILE: cannot read the script (reason)", or "FILE:LINE: message" for a bad line.
std::optional<Script> LoadScript(const std::string& file, int standardInput, std::ostream& err);

} // namespace app
