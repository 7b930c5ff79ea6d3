#pragma once

namespace engine {

/// The process the engine runs in, as game code sees it: a quit button asks it to end.
///
/// `Quit` is a request, not an exit. The loop that runs the frames (the app's window loop, the
/// playtest driver) reads `quitRequested()` after each frame and then ends in order: the store
/// is flushed and the loop returns, exactly as when the window is closed. Nothing is torn down
/// in the middle of a frame, so components never see a half-ended scene.
///
/// The request is process-wide, as quitting is. The app withdraws it when a game starts, so
/// tests that start several games in one process begin each with none pending.
class Application {
public:
    Application() = delete;

    /// Asks for the orderly exit after the current frame; later calls change nothing.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    /// Withdraws a pending request (a new game starting in the same process).
    static void ClearQuit() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

} // namespace engine
