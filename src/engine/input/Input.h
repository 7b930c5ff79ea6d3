#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

/// Input state read by components: the primary pointer, keys and named axes (on-screen ones and
/// the game controller's, see `Gamepad`).
///
/// Keys are named ("space", "left", "a", "escape"...). "Down this frame" holds from the frame
/// the key is pressed until the end of that frame.
class Input {
public:
    /// Whether the primary pointer (mouse button or first touch) is held.
    bool GetPrimaryPointer() const { return primaryHeld_; }
    void SetPrimaryPointer(bool held) { primaryHeld_ = held; }

    bool GetKey(std::string_view key) const { return held_.contains(key); }
    bool GetKeyDown(std::string_view key) const { return down_.contains(key); }
    void PressKey(std::string_view key);
    void ReleaseKey(std::string_view key);
    /// A key pressed and released within one frame: down this frame, not held afterwards.
    void TapKey(std::string_view key);

    /// A named axis value, 0 when nothing sets it.
    float GetAxis(std::string_view name) const;
    void SetAxis(std::string_view name, float value);

    /// Zoom input of this frame: mouse wheel notches (positive away from the player, toward the
    /// screen) and pinches (spreading the fingers is positive), added up until the frame ends.
    float zoom() const { return zoom_; }
    /// Adds to this frame's zoom; a value that is not finite is ignored.
    void AddZoom(float amount);

    /// Called by the engine at the end of each frame.
    void EndFrame();

private:
    bool primaryHeld_ = false;
    float zoom_ = 0.0f;
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> tapped_;
    std::map<std::string, float, std::less<>> axes_;
};

} // namespace engine
