/*
 * Checks that 32-bit add, subtract and multiply wrap modulo 2^32 where plain signed arithmetic
 * would overflow, which C++ leaves undefined.
 */
#include "engine/math/IntMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace engine {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(IntMath, WrapsAroundLikeTwosComplement) {
    EXPECT_EQ(IntMath::WrapAdd(kMax, 1), kMin);
    EXPECT_EQ(IntMath::WrapAdd(kMax, kMax), -2);
    EXPECT_EQ(IntMath::WrapAdd(kMin, -1), kMax);
    EXPECT_EQ(IntMath::WrapAdd(-5, 3), -2);
    EXPECT_EQ(IntMath::WrapSub(kMin, 1), kMax);
    // 0 - (-2^31) is 2^31, one past the maximum, and wraps back to the minimum.
    EXPECT_EQ(IntMath::WrapSub(0, kMin), kMin);
    EXPECT_EQ(IntMath::WrapSub(7, 9), -2);
    EXPECT_EQ(IntMath::WrapMul(65536, 65536), 0);
    EXPECT_EQ(IntMath::WrapMul(kMin, -1), kMin);
    EXPECT_EQ(IntMath::WrapMul(kMax, 2), -2);
    EXPECT_EQ(IntMath::WrapMul(-3, 7), -21);
    // Overflow is an error in a constant expression, so this compiles only if the wrapping avoids
    // it.
    static_assert(IntMath::WrapAdd(kMax, 1) == kMin);
}

} // namespace
} // namespace engine
