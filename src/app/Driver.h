#pragma once

#include "app/Script.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace app {

class Game;

/// Exit statuses of a playtest run (and of the process).
inline constexpr int kExitFinished = 0;
inline constexpr int kExitFailedExpect = 1;
/// An unknown command, a bad argument, a missing object or scene, a widget a player could not
/// use, or an unreadable script.
inline constexpr int kExitScriptError = 2;

/// Reads a script file (`file` "-": `in`, named "<stdin>" in messages) and parses all of it.
/// On failure writes "FILE:LINE: message" (or "FILE: message" when unreadable) to `err`.
std::optional<Script> LoadScript(const std::string& file, std::istream& in, std::ostream& err);

/// Plays `script` on `game`: boots it if that has not happened (scene 0 runs its first frame
/// before the first command), runs the commands in order until one fails, and ends with the
/// orderly exit (`Game::Shutdown`, which flushes the store) whatever the outcome. Prints go to
/// `out`; a failure goes to `err` as "FILE:LINE: message". Returns one of the exit statuses.
int RunScript(Game& game, const Script& script, std::ostream& out, std::ostream& err);

} // namespace app
