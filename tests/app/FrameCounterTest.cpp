#include "app/window/FrameCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace app::window {
namespace {

TEST(FrameCounter, ShowsTheRateOverEachHalfSecond) {
    FrameCounter counter;
    // Frames of an eighth of a second add up exactly.
    for (int i = 0; i < 3; ++i) {
        counter.Add(0.125);
    }
    EXPECT_EQ(counter.text(), ""); // not half a second yet
    counter.Add(0.125);
    EXPECT_EQ(counter.text(), "8 FPS");
    // Bad frame times count as frames that took no time.
    counter.Add(std::numeric_limits<double>::quiet_NaN());
    counter.Add(-1.0);
    for (int i = 0; i < 4; ++i) {
        counter.Add(0.125);
    }
    EXPECT_EQ(counter.text(), "12 FPS");
}

} // namespace
} // namespace app::window
