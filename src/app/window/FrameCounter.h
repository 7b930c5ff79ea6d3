#pragma once

#include <string>

namespace app::window {

/// The frame rate shown on screen when the player switches the frame counter on: frames
/// counted over half a second of real time, so the figure is steady enough to read.
class FrameCounter {
public:
    /// Counts one frame that took `seconds` of real time (negative or non-finite ones count
    /// as 0).
    void Add(double seconds);
    /// "60 FPS"; empty until the first half second has passed.
    const std::string& text() const { return text_; }

private:
    double elapsed_ = 0.0;
    int frames_ = 0;
    std::string text_;
};

} // namespace app::window
