/*
 * Pins down the generator's repeatability and the bounds of its integer and float draws. Seeds are
 * fixed, so the checks on spread see the same numbers on each run and can't fail by chance now and
 * then.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace engine {
namespace {

// The span from kMin to kMax is 4294967295, which overflows a signed 32-bit subtraction, so Range
// must work out its width in a wider or unsigned type.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t va = a.NextUInt32();
        EXPECT_EQ(va, b.NextUInt32());
        // c is advanced once per pass along with a and b, so draws at the same position are
        // compared. A few chance matches are allowed.
        differences += va != c.NextUInt32() ? 1 : 0;
    }
    EXPECT_GT(differences, 90);
    // Seed 0 must not leave the generator stuck at zero.
    Random zero(0);
    // Zero is a legitimate single draw, so only two zeros in a row count as stuck.
    EXPECT_NE(zero.NextUInt32() | zero.NextUInt32(), 0u);
}

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    struct Case {
        std::int32_t min;
        std::int32_t max;
    };
    const Case cases[] = {{0, 10}, {-5, 5}, {7, 8}, {kMin, kMax}, {kMax - 1, kMax}, {-3, 0}};
    Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ", " << c.max);
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    std::set<std::int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(random.Range(0, 4));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1, 2, 3}));
    // Empty and reversed ranges return min, which the loop above couldn't check, since no value is
    // both >= 5 and < 5.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
}

TEST(Random, FloatDrawsStayWithinBothBounds) {
    struct Case {
        float min;
        float max;
    };
    // Near 1e6 neighbouring floats are 0.0625 apart, so a draw can round up onto the upper bound;
    // that is why both ends are inclusive here. Reversed bounds are accepted too.
    const Case cases[] = {{0, 1}, {-2, 3}, {5, 5}, {3, -1}, {1e6f, 1e6f + 1}};
    Random random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ", " << c.max);
        const float low = c.min < c.max ? c.min : c.max;
        const float high = c.min < c.max ? c.max : c.min;
        for (int i = 0; i < 2000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
        }
    }
    // Both trackers start at the opposite end of the range, so the draws themselves must pull them
    // to within 0.01 of 0 and 1.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = v < lowest ? v : lowest;
        highest = v > highest ? v : highest;
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

} // namespace
} // namespace engine
