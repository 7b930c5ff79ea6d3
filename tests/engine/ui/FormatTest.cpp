/*
 * Pins down the exact text that numbers turn into, and how the culture that supplies the
 * separators is chosen. Most formatting tests walk a table of values and expected strings with the
 * English culture, then repeat a value or two with the Russian one to show what changes. The
 * culture tests alter state shared by the whole process, namely environment variables and the
 * current culture, so they save it first and restore it at the end.
 */
#include "engine/ui/Format.h"

#include "engine/ui/Culture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// The no-break space takes two bytes in UTF-8, so grouped Russian text is longer in bytes than in
// visible characters.
const std::string kNbsp = "\xC2\xA0";

template <typename T>
struct Case {
    T value;
    std::string expected;
};

TEST(FormatTest, IntIsPlainDecimal) {
    const std::vector<Case<int32_t>> cases = {
        {0, "0"},
        {42, "42"},
        {-1, "-1"},
        {1234567, "1234567"},
        {std::numeric_limits<int32_t>::max(), "2147483647"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatInt(c.value), c.expected) << c.value;
    }
}

TEST(FormatTest, FloatDefaultTextHasSevenSignificantDigits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case<float>> cases = {
        {0.1f + 0.2f, "0.3"},
        {1234567.8f, "1234568"},
        {1.05f - 0.8f, "0.2499999"},
        {123.456f, "123.456"},
        {5000.f, "5000"},
        {1.f, "1"},
        {-1.5f, "-1.5"},
        {0.25f, "0.25"},
        // Where the exponent form starts on either side.
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {9999999.f, "9999999"},
        {10000000.f, "1E+07"},
        {123456789.f, "1.234568E+08"},
        {-2.5e-6f, "-2.5E-06"},
        {FLT_MAX, "3.402823E+38"},
        {-FLT_MAX, "-3.402823E+38"},
        {FLT_MIN, "1.175494E-38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {0.f, "0"},
        {-0.f, "0"},
        {nan, "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.value, Culture::English()), c.expected)
            << "value " << static_cast<double>(c.value);
    }
}

// The culture changes the decimal mark but not the exponent form, and this format puts no group
// separators into large numbers.
TEST(FormatTest, FloatUsesCultureDecimalSeparatorOnly) {
    const Culture ru = Culture::Russian();
    EXPECT_EQ(FormatFloat(0.25f, ru), "0,25");
    EXPECT_EQ(FormatFloat(-2.5e-6f, ru), "-2,5E-06");
    EXPECT_EQ(FormatFloat(1234567.f, ru), "1234567"); // never grouped
}

// The rules match those for float, but with fifteen digits, so plain form reaches 123456789012345
// and 1e15 already needs an exponent. Rounding comes before the choice of form: the double just
// below 1e15 is 999999999999999.875, which rounds up to 1E+15, although the unrounded value has
// only fifteen digits before the point.
TEST(FormatTest, DoubleDefaultTextHasFifteenSignificantDigits) {
    const std::vector<Case<double>> cases = {
        {0.25, "0.25"},
        // A float's error that seven digits show, rounded away in double precision.
        {std::round(static_cast<double>(1.05f - 0.8f) * 100.0) / 100.0, "0.25"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        // Rounding that carries into a new leading digit; the form follows the new exponent.
        {std::nextafter(1.0, 0.0), "1"},
        {std::nextafter(1e15, 0.0), "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {DBL_MAX, "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDouble(c.value, Culture::English()), c.expected) << "value " << c.value;
    }
    EXPECT_EQ(FormatDouble(0.25, Culture::Russian()), "0,25");
}

// Zero gives an empty string, so a caller that wants a visible 0 must handle it separately. The
// smallest int64_t is in the table because its magnitude, 9223372036854775808, does not fit in
// int64_t, and simply negating it would overflow.
TEST(FormatTest, GroupPatternGroupsThreesAndPrintsNothingForZero) {
    const std::vector<Case<int64_t>> cases = {
        {0, ""},
        {5, "5"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {1234567, "1,234,567"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGroupPattern(c.value, Culture::English()), c.expected) << c.value;
    }
    EXPECT_EQ(FormatGroupPattern(1234567, Culture::Russian()), "1" + kNbsp + "234" + kNbsp + "567");
}

// The sign does not count towards the width, so -5 becomes -05, and two digits are a minimum: 123
// is not cut.
TEST(FormatTest, Pad2PadsToTwoDigitsAfterTheSign) {
    const std::vector<Case<int32_t>> cases = {
        {0, "00"},
        {5, "05"},
        {12, "12"},
        {123, "123"},
        {-5, "-05"},
        {-12, "-12"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPad2(c.value), c.expected) << c.value;
    }
}

// Rounding takes two steps: first to fifteen significant digits, then half away from zero at the
// requested decimals. The double for 2.675 lies slightly below it, at about 2.6749999999999998;
// fifteen digits bring back 2.67500000000000, which then rounds to 2.68. A result that rounds to
// zero loses its minus sign, as -0.001 does, and a negative decimal count acts like 0, so 1.5 with
// -3 gives 2.
TEST(FormatTest, FixedRoundsHalfAwayFromZeroOnFifteenDigits) {
    struct FixedCase {
        double value;
        int decimals;
        std::string expected;
    };
    const std::vector<FixedCase> cases = {
        {0.25, 2, "0.25"},
        {123.456, 0, "123"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        // Stored just below the half; the 15-digit step makes them halves again.
        {2.675, 2, "2.68"},
        {1.005, 2, "1.01"},
        {9.995, 2, "10.00"},
        {0.005, 2, "0.01"},
        {0.004, 2, "0.00"},
        {0.0004, 2, "0.00"},
        {-0.001, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {0.0, 0, "0"},
        {1234567.891, 2, "1234567.89"},
        {0.1, 20, "0.10000000000000000000"},
        {1e20, 2, "100000000000000000000.00"},
        {1.5, -3, "2"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
        {std::numeric_limits<double>::infinity(), 2, "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals, Culture::English()), c.expected)
            << "value " << c.value << " decimals " << c.decimals;
    }
    EXPECT_EQ(FormatFixed(0.25, 2, Culture::Russian()), "0,25");
    // The decimal count is capped at kMaxFixedDecimals, so asking for 1000 yields the digit 1, the
    // separator and that many zeros; the 2 stands for the first two characters.
    EXPECT_EQ(FormatFixed(1.0, 1000, Culture::English()).size(),
              static_cast<std::size_t>(2 + kMaxFixedDecimals));
}

/// Sets the locale variables for one test and puts the previous values back afterwards.
class CultureEnvironmentTest : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    // Each value is copied into a string because a later setenv or unsetenv may invalidate the
    // pointer from getenv. An empty optional means the variable was not set, which differs from
    // being set to an empty string.
    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            const char* value = std::getenv(kVariables[i]);
            saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
    }

    // GoogleTest runs this even after a failed assertion in the test body, so later tests see the
    // environment they would have had.
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            Set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }

    // Null removes the variable, which lets a table row or a saved value express "not set".
    static void Set(const char* variable, const char* value) {
        if (value != nullptr) {
            // The last argument tells setenv to replace an existing value; with 0 it would leave
            // the old one in place.
            setenv(variable, value, 1);
        } else {
            unsetenv(variable);
        }
    }

private:
    std::optional<std::string> saved_[std::size(kVariables)];
};

// The search goes LC_ALL, LC_NUMERIC, LANG and stops at the first value that is neither unset nor
// empty. Stopping does not depend on the value being a known culture: C in LC_ALL gives English
// even though LANG is Russian. A locale with no culture here, such as de_DE, also falls back to
// English.
TEST_F(CultureEnvironmentTest, FirstNonEmptyVariableDecides) {
    struct EnvCase {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        std::string expectedName;
    };
    const std::string en = Culture::English().name;
    const std::string ru = Culture::Russian().name;
    const std::vector<EnvCase> cases = {
        {nullptr, nullptr, nullptr, en},
        {nullptr, nullptr, "ru_RU.UTF-8", ru},
        {nullptr, nullptr, "C", en},
        {"C", nullptr, "ru_RU.UTF-8", en},
        {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", ru},
        {"", "ru_RU.UTF-8", "en_US.UTF-8", ru},
        {"", "", "ru_RU.UTF-8", ru},
        {nullptr, "POSIX", "ru_RU.UTF-8", en},
        {nullptr, nullptr, "de_DE.UTF-8", en},
    };
    for (const auto& c : cases) {
        // All three are written for each row, so neither the previous row nor the machine's own
        // settings can influence the result.
        Set("LC_ALL", c.lcAll);
        Set("LC_NUMERIC", c.lcNumeric);
        Set("LANG", c.lang);
        const Culture culture = Culture::FromEnvironment();
        EXPECT_EQ(culture.name, c.expectedName)
            << (c.lcAll ? c.lcAll : "(unset)") << " / " << (c.lcNumeric ? c.lcNumeric : "(unset)")
            << " / " << (c.lang ? c.lang : "(unset)");
    }
}

TEST(CultureTest, SeparatorsOfKnownCultures) {
    EXPECT_EQ(Culture::English().groupSeparator, ",");
    EXPECT_EQ(Culture::English().decimalSeparator, ".");
    EXPECT_EQ(Culture::Russian().groupSeparator, kNbsp);
    EXPECT_EQ(Culture::Russian().decimalSeparator, ",");
}

TEST(CultureTest, CurrentCultureIsTheDefaultForTexts) {
    // The current culture outlives this test, so it is put back on the last line. The checks
    // between are EXPECTs, which let the test run on to that line after a failure.
    const Culture previous = CurrentCulture();
    SetCurrentCulture(Culture::Russian());
    EXPECT_EQ(FormatFloat(0.25f), "0,25");
    EXPECT_EQ(FormatGroupPattern(-1000), "-1" + kNbsp + "000");
    SetCurrentCulture(Culture::English());
    EXPECT_EQ(FormatFloat(0.25f), "0.25");
    EXPECT_EQ(FormatFixed(0.255, 2), "0.26");
    SetCurrentCulture(previous);
}

} // namespace
} // namespace engine
