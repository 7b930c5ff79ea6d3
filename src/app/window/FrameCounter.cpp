/*
 * Adds up frame times until they reach half a second, then shows their average rate: 30 frames
 * over 0.5 s give "60 FPS".
 */
#include "app/window/FrameCounter.h"

#include <cmath>

namespace app::window {

namespace {

constexpr double kWindow = 0.5;

} // namespace

void FrameCounter::Add(double seconds) {
    elapsed_ += std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    ++frames_;
    if (elapsed_ >= kWindow) {
        text_ = std::to_string(static_cast<int>(std::lround(frames_ / elapsed_))) + " FPS";
        elapsed_ = 0.0;
        frames_ = 0;
    }
}

} // namespace app::window
