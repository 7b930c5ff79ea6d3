#include "engine/ui/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace engine {

namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
/// Below this decimal exponent the default text switches to the exponent form.
constexpr int kSmallestPlainExponent = -4;

/// A positive value as significant decimal digits d0.d1d2... times 10^exponent.
struct Decimal {
    std::array<char, kDoubleDigits> digits{};
    int count = 0; ///< Digits in use; trailing zeros may be among them.
    int exponent = 0;

    /// The digit at `index`, '0' outside the digits held (the zeros the value implies).
    char DigitAt(int index) const {
        return index >= 0 && index < count ? digits[static_cast<std::size_t>(index)] : '0';
    }

    void DropTrailingZeros() {
        while (count > 0 && digits[static_cast<std::size_t>(count - 1)] == '0') {
            --count;
        }
    }
};

/// The finite, positive `magnitude` rounded (half to even, on its exact binary value) to
/// `significant` digits, as the C library's "%.*e" gives them.
Decimal ToDecimal(double magnitude, int significant) {
    // "d.<14 digits>e-308" and a sign fit well within this.
    std::array<char, 40> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.*e", significant - 1, magnitude);
    Decimal decimal;
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) {
        return decimal;
    }
    const std::string_view view(text.data(), static_cast<std::size_t>(length));
    std::size_t i = 0;
    for (; i < view.size() && view[i] != 'e'; ++i) {
        if (view[i] >= '0' && view[i] <= '9' && decimal.count < kDoubleDigits) {
            decimal.digits[static_cast<std::size_t>(decimal.count++)] = view[i];
        }
    }
    if (i + 1 < view.size()) {
        const char* first = view.data() + i + 1;
        if (*first == '+') {
            ++first; // from_chars takes a minus but not a plus
        }
        std::from_chars(first, view.data() + view.size(), decimal.exponent);
    }
    return decimal;
}

void AppendDigits(std::string& out, const Decimal& decimal, int from, int to) {
    for (int i = from; i < to; ++i) {
        out.push_back(decimal.DigitAt(i));
    }
}

/// Non-finite values have the same text in every pattern. Returns false for finite ones.
bool AppendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

/// The "G<significant>" default text shared by float and double.
std::string FormatGeneral(double value, int significant, const Culture& culture) {
    std::string out;
    if (AppendNonFinite(out, value)) {
        return out;
    }
    if (value == 0.0) {
        return "0"; // negative zero included
    }
    Decimal decimal = ToDecimal(std::fabs(value), significant);
    decimal.DropTrailingZeros();
    out.reserve(static_cast<std::size_t>(significant) + 8);
    if (value < 0) {
        out.push_back('-');
    }
    const int exponent = decimal.exponent;
    if (exponent >= significant || exponent < kSmallestPlainExponent) {
        out.push_back(decimal.DigitAt(0));
        if (decimal.count > 1) {
            out += culture.decimalSeparator;
            AppendDigits(out, decimal, 1, decimal.count);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out.push_back('0');
        }
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        AppendDigits(out, decimal, 0, exponent + 1);
        if (decimal.count > exponent + 1) {
            out += culture.decimalSeparator;
            AppendDigits(out, decimal, exponent + 1, decimal.count);
        }
    } else {
        out.push_back('0');
        out += culture.decimalSeparator;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        AppendDigits(out, decimal, 0, decimal.count);
    }
    return out;
}

/// Keeps the first `keep` digits, rounding half away from zero on the next one. A carry out of
/// the first digit turns the number into 1 times the next power of ten.
void RoundDigits(Decimal& decimal, int keep) {
    if (keep >= decimal.count) {
        return;
    }
    if (keep < 0) {
        decimal.count = 0;
        return;
    }
    const bool up = decimal.DigitAt(keep) >= '5';
    decimal.count = keep;
    if (!up) {
        return;
    }
    int i = keep;
    while (i > 0 && decimal.digits[static_cast<std::size_t>(i - 1)] == '9') {
        --i;
    }
    if (i > 0) {
        ++decimal.digits[static_cast<std::size_t>(i - 1)];
        decimal.count = i;
    } else {
        decimal.digits[0] = '1';
        decimal.count = 1;
        ++decimal.exponent;
    }
}

} // namespace

std::string FormatInt(int32_t value) {
    std::array<char, 16> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::string FormatFloat(float value, const Culture& culture) {
    // Every float is exactly representable as a double, so the digits are those of the float.
    return FormatGeneral(static_cast<double>(value), kFloatDigits, culture);
}

std::string FormatDouble(double value, const Culture& culture) {
    return FormatGeneral(value, kDoubleDigits, culture);
}

std::string FormatGroupPattern(int64_t value, const Culture& culture) {
    if (value == 0) {
        return {};
    }
    // Unsigned negation keeps INT64_MIN defined.
    const uint64_t magnitude =
        value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const auto count = static_cast<std::size_t>(result.ptr - digits.data());

    std::string out;
    out.reserve(count + (count / 3) * culture.groupSeparator.size() + 1);
    if (value < 0) {
        out.push_back('-');
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) {
            out += culture.groupSeparator;
        }
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatPad2(int32_t value) {
    // Widened so that the magnitude of INT32_MIN fits.
    const int64_t wide = value;
    const int64_t magnitude = wide < 0 ? -wide : wide;
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    std::string out;
    if (value < 0) {
        out.push_back('-');
    }
    if (result.ptr - digits.data() < 2) {
        out.push_back('0');
    }
    out.append(digits.data(), result.ptr);
    return out;
}

std::string FormatFixed(double value, int decimals, const Culture& culture) {
    std::string out;
    if (AppendNonFinite(out, value)) {
        return out;
    }
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    Decimal decimal;
    if (value != 0.0) {
        decimal = ToDecimal(std::fabs(value), kDoubleDigits);
        RoundDigits(decimal, decimal.exponent + 1 + decimals);
        decimal.DropTrailingZeros();
    }
    const bool zero = decimal.count == 0;
    const int integerDigits = zero ? 1 : std::max(decimal.exponent + 1, 1);
    out.reserve(static_cast<std::size_t>(integerDigits + decimals) + 4);
    if (value < 0 && !zero) {
        out.push_back('-');
    }
    if (zero || decimal.exponent < 0) {
        out.push_back('0');
    } else {
        AppendDigits(out, decimal, 0, decimal.exponent + 1);
    }
    if (decimals > 0) {
        out += culture.decimalSeparator;
        // Digits missing on either side (a zero result included) read as '0'.
        const int first = decimal.exponent + 1;
        AppendDigits(out, decimal, first, first + decimals);
    }
    return out;
}

} // namespace engine
