/*
 * Checks the rules of a level as plain functions, without engine or scene: the award for a
 * collision count, clamped counters, the level really played, the better remaining time and the
 * texts for times. Values are passed in and results compared directly, so the cases share no
 * state. Saved numbers may hold anything, which is why NaN, infinity and the integer limits appear
 * beside ordinary input.
 */
#include "game/levels/LevelRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace game::levels {
namespace {

// The count picks the score at its own index, and stars are 3 minus the count: one collision pays
// scores[1] = 200 with two stars. Outside 0 to 3 the result is the default award, so no score is
// read out of bounds.
TEST(LevelRulesTest, TheAwardAndStarsFollowTheCollisionCount) {
    const std::int32_t scores[4] = {300, 200, 100, 7};
    const struct {
        std::int32_t collisions;
        FinishAward award;
    } cases[] = {
        {0, {true, 300, 3, true}},
        {1, {true, 200, 2, true}},
        {2, {true, 100, 1, true}},
        {3, {true, 7, 0, false}}, // paid, but no star and the failure sound
        {4, {}},                  // a penalty's count: there is no branch
        {-1, {}},
    };
    for (const auto& c : cases) {
        const FinishAward got = AwardFor(c.collisions, scores);
        EXPECT_EQ(got.branch, c.award.branch) << c.collisions;
        EXPECT_EQ(got.coins, c.award.coins) << c.collisions;
        EXPECT_EQ(got.stars, c.award.stars) << c.collisions;
        EXPECT_EQ(got.success, c.award.success) << c.collisions;
    }
}

// A sum beyond the int32 range stops at the nearer limit instead of overflowing, which would be
// undefined for signed integers.
TEST(LevelRulesTest, CountersSaturateInsteadOfOverflowing) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(SaturatingAdd(kMax - 5, 10000), kMax);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(SaturatingAdd(-3, 1), -2);
}

// Levels count from 0, so a list of 9 ends at level 8 and higher numbers fall back to it. A
// negative number throws even though a list exists.
TEST(LevelRulesTest, ThePlayedLevelIsTheOneTheSceneShows) {
    EXPECT_EQ(PlayedLevel(3, 9), 3);
    EXPECT_EQ(PlayedLevel(8, 9), 8);
    EXPECT_EQ(PlayedLevel(9, 9), 8) << "past the last level the last one is shown";
    EXPECT_EQ(PlayedLevel(std::numeric_limits<std::int32_t>::max(), 9), 8);
    EXPECT_EQ(PlayedLevel(12, 0), 12) << "no level list: taken as stored";
    EXPECT_THROW(PlayedLevel(-1, 9), std::out_of_range);
}

// Minutes decide first and seconds only break a tie: {1, 5} is 65 s and beats {0, 58}. The pair is
// kept or replaced as a whole, never mixed.
TEST(LevelRulesTest, TheBestRemainingTimeKeepsTheLarger) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        RemainingTime stored, finish, best;
    } cases[] = {
        {{0, 40}, {0, 45}, {0, 45}},    // same minute, more seconds left
        {{0, 45}, {0, 40}, {0, 45}},    // less left: kept
        {{0, 50}, {1, 5}, {1, 5}},      // a minute more left
        {{1, 5}, {0, 58}, {1, 5}},      // a minute less left: kept
        {{0, 0}, {0, 59}, {0, 59}},     // nothing stored yet (absent reads 0)
        {{kNan, 3}, {1, 5}, {kNan, 3}}, // a stored value that is no number never compares
    };
    for (const auto& c : cases) {
        const RemainingTime got = BestAfter(c.stored, c.finish);
        // NaN is unequal even to itself, so a stored NaN needs the second condition to count as
        // kept.
        EXPECT_TRUE(got.minutes == c.best.minutes ||
                    (std::isnan(got.minutes) && std::isnan(c.best.minutes)));
        EXPECT_EQ(got.seconds, c.best.seconds);
    }
}

TEST(LevelRulesTest, TimeTextsReadAsOnTheLevelPanels) {
    // Fractions are cut, not rounded: 45.7 reads 45.
    EXPECT_EQ(TimeText("Best Time : ", {0, 45.7f}), "Best Time : 00:45");
    EXPECT_EQ(TimeText("CurrentTime : ", {12, 5}), "CurrentTime : 12:05");
    EXPECT_EQ(TimeText("", {3, 10}), "03:10");
    // No stored value reaches an integer conversion.
    EXPECT_EQ(TimeText("", {std::numeric_limits<float>::quiet_NaN(), 1e30f}), "NaN:1E+30");
    EXPECT_EQ(TimeText("", {std::numeric_limits<float>::infinity(), 5}), "Infinity:05");

    const struct {
        float seconds;
        const char* text;
    } timer[] = {
        {0.0f, "00 : 00 : 00"},     {12.345f, "00 : 12 : 34"},  {75.5f, "01 : 15 : 50"},
        {5999.99f, "99 : 59 : 99"}, {6000.0f, "100 : 00 : 00"}, {6125.25f, "102 : 05 : 25"},
    };
    // Minutes, seconds and hundredths, each padded to two digits and cut: 6125.25 s is 102
    // minutes, 5 seconds and 25 hundredths. Minutes are not wrapped at 60 or 100.
    for (const auto& c : timer) {
        EXPECT_EQ(TimerText(c.seconds), c.text) << c.seconds;
    }

    // The running countdown cuts fractions too, but pads nothing.
    EXPECT_EQ(TimeDownText(1, 5.9f), "1:5");
    EXPECT_EQ(TimeDownText(0, 59), "0:59");
}

} // namespace
} // namespace game::levels
