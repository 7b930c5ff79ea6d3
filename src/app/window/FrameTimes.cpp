/*
 * Sums the costs of successive frames until their wall time fills the interval, then formats the
 * averages as one line and starts again from zero.
 */
#include "app/window/FrameTimes.h"

#include <cstdio>

namespace app::window {

std::string FrameTimes::Add(const Frame& frame) {
    sum_.logic += frame.logic;
    sum_.sceneWalk += frame.sceneWalk;
    sum_.submit += frame.submit;
    sum_.ui += frame.ui;
    sum_.swap += frame.swap;
    sum_.cpu += frame.cpu;
    sum_.wall += frame.wall;
    sum_.marks += frame.marks;
    ++frames_;
    // The sum is in milliseconds and the interval in seconds: 5.0 waits for 5000 ms.
    if (sum_.wall < interval_ * 1000.0) {
        return {};
    }
    // At least 1, since this frame is already counted; a double keeps the fractions in the
    // averages.
    const double n = frames_;
    const double busy = (sum_.logic + sum_.sceneWalk + sum_.submit + sum_.ui + sum_.swap) / n;
    char line[400];
    std::snprintf(line, sizeof line,
                  "%d frames, %.1f fps; ms per frame: logic %.2f, scene walk %.2f, GL submission "
                  "%.2f, UI %.2f, swap %.2f (main thread %.2f of %.2f); process CPU %.2f; skid "
                  "marks on the GPU %.3f",
                  frames_, n * 1000.0 / sum_.wall, sum_.logic / n, sum_.sceneWalk / n,
                  sum_.submit / n, sum_.ui / n, sum_.swap / n, busy, sum_.wall / n, sum_.cpu / n,
                  sum_.marks / n);
    sum_ = {};
    frames_ = 0;
    return line;
}

} // namespace app::window
