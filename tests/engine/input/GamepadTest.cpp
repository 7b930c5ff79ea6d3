#include "engine/input/Gamepad.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(Gamepad, DeadZoneReadsAsRestAndFullTravelStaysFull) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float raw;
        float read;
    };
    // A dead zone of 0.2: the remaining 0.8 of travel is stretched over 0 .. 1.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.1f, 0.0f}, Case{-0.2f, 0.0f}, Case{0.6f, 0.5f},
                         Case{-0.6f, -0.5f}, Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{3.0f, 1.0f},
                         Case{kNaN, 0.0f}, Case{-kInf, 0.0f}}) {
        EXPECT_FLOAT_EQ(WithoutDeadZone(c.raw, 0.2f), c.read) << "raw " << c.raw;
    }
    // Just past the edge reads just above rest, not a jump.
    EXPECT_LT(WithoutDeadZone(0.21f, 0.2f), 0.02f);
}

TEST(Gamepad, ReadsTheReportedAxes) {
    Input input;
    EXPECT_EQ(ReadGamepad(input).steer, 0.0f) << "no controller reads as one at rest";
    EXPECT_FALSE(ReadGamepad(input).handbrake);

    input.SetAxis(Gamepad::kSteerAxis, -1.0f);
    input.SetAxis(Gamepad::kThrottleAxis, Gamepad::kDeadZone * 0.5f); // a trigger at rest
    input.SetAxis(Gamepad::kBrakeAxis, -0.8f); // a pedal never reads negative
    input.SetAxis(Gamepad::kHandbrakeAxis, 1.0f);
    Gamepad pad = ReadGamepad(input);
    EXPECT_FLOAT_EQ(pad.steer, -1.0f);
    EXPECT_EQ(pad.throttle, 0.0f);
    EXPECT_EQ(pad.brake, 0.0f);
    EXPECT_TRUE(pad.handbrake);

    input.SetAxis(Gamepad::kThrottleAxis, 1.0f);
    input.SetAxis(Gamepad::kHandbrakeAxis, 0.0f);
    pad = ReadGamepad(input);
    EXPECT_FLOAT_EQ(pad.throttle, 1.0f);
    EXPECT_FALSE(pad.handbrake);
}

} // namespace
} // namespace engine
