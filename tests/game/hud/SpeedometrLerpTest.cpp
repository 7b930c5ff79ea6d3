/*
 * Feeds a gauge engine and road speeds through Show and reads back the holder's height, the fill
 * of the bar and dials, and the speed text. Tables cover the working range, the clamped ends and
 * floats that are not finite. Show takes effect within the call, so the checks follow it directly.
 */
#include "game/hud/SpeedometrLerp.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace game::test {
namespace {

// A gauge with its speed text and both dials, at a height the bar must not keep.
class SpeedometrLerpTest : public ::testing::Test {
protected:
    SpeedometrLerpTest() {
        engine::GameObject* holder = engine.CreateObject("Gauge");
        // Only the height belongs to the bar: x = 3 and z = 7 must survive each Show, while y = 5
        // is overwritten.
        holder->transform().SetLocalPosition({3.0f, 5.0f, 7.0f});
        gauge = holder->AddComponent<SpeedometrLerp>();
        text = engine.CreateObject("Kmh")->AddComponent<engine::Text>();
        rev = engine.CreateObject("RevDial")->AddComponent<engine::Image>();
        speed = engine.CreateObject("SpeedDial")->AddComponent<engine::Image>();
        gauge->KMH = text;
        gauge->revDial = rev;
        gauge->speedDial = speed;
        bar = engine.CreateObject("RevBar")->AddComponent<engine::Image>();
        gauge->revBar = bar;
    }

    float BarHeight() const { return gauge->transform().localPosition().y; }

    engine::Engine engine;
    SpeedometrLerp* gauge = nullptr;
    engine::Text* text = nullptr;
    engine::Image* rev = nullptr;
    engine::Image* speed = nullptr;
    engine::Image* bar = nullptr;
};

// Height grows linearly from 0 at 800 rpm to 0.2 at 7000: 3900 gives 3100 / 6200 = 0.5, so 0.1.
// The needle is a share of 8000 after the same clamp, so 0 rpm still reads 800 / 8000 = 0.1.
TEST_F(SpeedometrLerpTest, BarFollowsTheEngineWithinItsRangeAndOnlyInHeight) {
    const struct {
        float rpm;
        float height;
        float revNeedle;
    } cases[] = {
        {0.0f, 0.0f, 0.1f},       {800.0f, 0.0f, 0.1f},
        {3900.0f, 0.1f, 0.4875f}, {7000.0f, 0.2f, 0.875f},
        {12000.0f, 0.2f, 0.875f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.1f},
    };
    for (const auto& c : cases) {
        gauge->Show(c.rpm, 0.0f);
        EXPECT_NEAR(BarHeight(), c.height, 1e-5f) << c.rpm << " rpm";
        EXPECT_NEAR(rev->fillAmount(), c.revNeedle, 1e-5f) << c.rpm << " rpm";
        EXPECT_NEAR(bar->fillAmount(), c.height / 0.2f, 1e-5f) << c.rpm << " rpm";
        EXPECT_FLOAT_EQ(gauge->transform().localPosition().x, 3.0f);
        EXPECT_FLOAT_EQ(gauge->transform().localPosition().z, 7.0f);
    }
}

// The text drops the fraction and the dial is full at 240. 1e30 shows 2^63 - 1024, the largest
// double below 2^63, which still fits a signed 64-bit integer.
TEST_F(SpeedometrLerpTest, SpeedShowsAsWholeKilometresAnHourAndOnItsDial) {
    const struct {
        float kmh;
        const char* shown;
        float needle;
    } cases[] = {
        {0.0f, "0", 0.0f},
        {99.9f, "99", 99.9f / 240.0f},
        {120.0f, "120", 0.5f},
        {300.0f, "300", 1.0f},
        {std::numeric_limits<float>::infinity(), "0", 0.0f},
        {1e30f, "9223372036854774784", 1.0f},
    };
    for (const auto& c : cases) {
        gauge->Show(900.0f, c.kmh);
        EXPECT_EQ(text->text(), c.shown) << c.kmh << " km/h";
        EXPECT_NEAR(speed->fillAmount(), c.needle, 1e-5f) << c.kmh << " km/h";
    }
}

// Swapped limits turn the scale round, with 7000 at the bottom. Equal limits leave a range of zero
// width, where a plain division would give infinity or NaN, so only a finite height is asked for.
TEST_F(SpeedometrLerpTest, LimitsGivenBackwardsOrEqualStayDefined) {
    gauge->_minRPM = 7000.0f;
    gauge->_maxRPM = 800.0f;
    gauge->Show(7000.0f, 0.0f);
    EXPECT_NEAR(BarHeight(), 0.0f, 1e-5f);
    gauge->Show(800.0f, 0.0f);
    EXPECT_NEAR(BarHeight(), 0.2f, 1e-5f);
    gauge->_maxRPM = 7000.0f;
    gauge->Show(5000.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(BarHeight()));
}

TEST_F(SpeedometrLerpTest, UnsetOrDestroyedReadoutsAreLeftOut) {
    engine.Destroy(&text->gameObject());
    gauge->revDial = nullptr;
    engine.RunFrame();
    gauge->Show(3900.0f, 50.0f);
    EXPECT_NEAR(BarHeight(), 0.1f, 1e-5f);
    EXPECT_NEAR(speed->fillAmount(), 50.0f / 240.0f, 1e-5f);
}

} // namespace
} // namespace game::test
