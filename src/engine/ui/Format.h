#pragma once

#include "engine/ui/Culture.h"

#include <cstdint>
#include <string>

namespace engine {

// Number texts in exactly the layout the game's strings were written for. Sign, "NaN" and
// "Infinity" are the same in every culture; only the group and decimal separators follow it.

/// An integer's default text ("{0}"): plain decimal with a leading minus; no grouping.
std::string FormatInt(int32_t value);

/// A float's default text ("{0}" / "G7"): the exact value rounded to 7 significant digits,
/// trailing zeros dropped and no trailing separator. Exponent form when the decimal exponent is
/// 7 or more, or -5 or less: "1E+07", "1.234568E+08", "-2.5E-06". "NaN", "Infinity",
/// "-Infinity"; negative zero prints "0".
std::string FormatFloat(float value, const Culture& culture = CurrentCulture());

/// A double's default text ("{0}" / "G15"): as `FormatFloat` with 15 significant digits, and the
/// exponent form from a decimal exponent of 15 or more (or -5 or less): "1E+15", "1E-05".
std::string FormatDouble(double value, const Culture& culture = CurrentCulture());

/// The custom pattern "###,###,###,###": every integer digit, grouped in threes with the
/// culture's group separator, a leading minus; 0 prints nothing (the empty string).
std::string FormatGroupPattern(int64_t value, const Culture& culture = CurrentCulture());

/// The pattern "{0:00}": at least two digits, zero-padded after the minus ("05", "-05", "123").
std::string FormatPad2(int32_t value);

/// The most decimals `FormatFixed` writes; larger requests are clamped to it.
inline constexpr int kMaxFixedDecimals = 99;

/// The fixed pattern "F<decimals>" for a double: the value is first taken to 15 significant
/// digits, then rounded half away from zero to `decimals` places (so 2.675 gives "2.68" and
/// 0.125 gives "0.13"); no grouping. A result of zero never carries a minus ("-0.001" with two
/// decimals is "0.00"). `decimals` is clamped to [0, kMaxFixedDecimals].
std::string FormatFixed(double value, int decimals, const Culture& culture = CurrentCulture());

} // namespace engine
