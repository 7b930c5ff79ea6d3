#pragma once

#include "app/Script.h"
#include "engine/math/Vector2.h"

#include <iosfwd>
#include <string>

namespace app {

class Game;

/// What a window does for the playtest driver; a headless run has none.
class Presenter {
public:
    virtual ~Presenter() = default;
    /// Before each frame the driver runs: takes the window's events (the player's and those
    /// `PostClick` posted) into the engine's input. False once the window has been closed.
    virtual bool BeginFrame() = 0;
    /// After each frame: draws the scene and the interface and shows them, paced to the
    /// target frame rate.
    virtual void EndFrame() = 0;
    /// Posts a pointer press and release at `point` (reference pixels, y up) as window events;
    /// they reach the game through the window's input path at the next `BeginFrame`.
    virtual void PostClick(const engine::Vector2& point) = 0;
    /// Writes what the window shows now to the PNG file `file`; false with the reason.
    virtual bool Screenshot(const std::string& file, std::string& whyNot) = 0;
};

/// Exit statuses of a playtest run (and of the process).
inline constexpr int kExitFinished = 0;
inline constexpr int kExitFailedExpect = 1;
/// An unknown command, a bad argument, a missing object or scene, a widget a player could not
/// use, or an unreadable script.
inline constexpr int kExitScriptError = 2;
/// The window could not open (no OpenGL 3.3 context), or was closed before the script ended.
inline constexpr int kExitWindow = 3;
/// A stop signal (`CatchStopSignals`) ended the run: this plus the signal's number, as a shell
/// reports a process a signal ended (143 for SIGTERM, 130 for SIGINT, 129 for SIGHUP).
inline constexpr int kExitSignalBase = 128;

/// Plays `script` on `game`: boots it if that has not happened (scene 0 runs its first frame
/// before the first command), runs the commands in order until one fails, and ends with the
/// orderly exit (`Game::Shutdown`, which flushes the store) whatever the outcome. Prints go to
/// `out`; a failure goes to `err` as "FILE:LINE: message". Returns one of the exit statuses.
/// A caught stop signal ends the run before the next command or frame, long `frames` and
/// `wait` included. With a `window`, every frame is shown in it and `click` and `screenshot`
/// go through it.
int RunScript(Game& game, const Script& script, std::ostream& out, std::ostream& err,
              Presenter* window = nullptr);

} // namespace app
