#pragma once

namespace game {

/// A driving scene's pause menu, as the level chooser inside its overlay sees it.
///
/// The chooser of a driving scene resumes the pause menu that contains it just before it
/// reloads the scene, so the scene being left gets its time and sound back first. The pause
/// menu component implements this next to `engine::Component`; the chooser looks for it on its
/// own object and its parents first, then anywhere in the scene (a driving scene has one).
class ResumablePause {
public:
    virtual ~ResumablePause() = default;

    /// Shows the loading overlay, restores sound and time, and closes the pause overlay.
    virtual void Resume() = 0;

protected:
    ResumablePause() = default;
    ResumablePause(const ResumablePause&) = default;
    ResumablePause& operator=(const ResumablePause&) = default;
};

} // namespace game
