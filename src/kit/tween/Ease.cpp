/*
 * Turns a time fraction into eased progress and converts eases to and from their names. Evaluate
 * settles both ends of the range first, then picks a formula; the polynomial eases share three
 * helpers that differ only in degree. Both name lookups read one table, so a name written by
 * EaseName parses back to the same ease. Nothing here keeps state between calls.
 */
#include "kit/tween/Ease.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace kit::tween {
namespace {

// A new ease needs an entry here and a larger array size as well as a case in Evaluate; without
// the entry EaseName reports it as "Linear" and ParseEase can't find it.
constexpr std::array<std::pair<Ease, std::string_view>, 18> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::OutBack, "OutBack"},
    {Ease::OutElastic, "OutElastic"},
}};

float Power(float base, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// The three shapes of a polynomial ease of the given degree.
float InPower(float t, int degree) {
    return Power(t, degree);
}
float OutPower(float t, int degree) {
    return 1.0f - Power(1.0f - t, degree);
}
float InOutPower(float t, int degree) {
    if (t < 0.5f) {
        return Power(2.0f, degree - 1) * Power(t, degree);
    }
    return 1.0f - Power(-2.0f * t + 2.0f, degree) * 0.5f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    // Needed for an exact end: at t = 1 the elastic formula alone would give about 1.0005.
    if (t >= 1.0f) {
        return 1.0f;
    }
    using engine::Mathf::Pi;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return InPower(t, 2);
    case Ease::OutQuad:
        return OutPower(t, 2);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return InPower(t, 3);
    case Ease::OutCubic:
        return OutPower(t, 3);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return InPower(t, 4);
    case Ease::OutQuart:
        return OutPower(t, 4);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return InPower(t, 5);
    case Ease::OutQuint:
        return OutPower(t, 5);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::OutBack: {
        constexpr float kOvershoot = 1.70158f;
        // u runs from -1 to 0, so the cubic term pulls down and the square term pushes up. At t =
        // 0.5 the result is 1 - 0.338 + 0.425, about 1.088, already past the target.
        const float u = t - 1.0f;
        return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
    }
    case Ease::OutElastic: {
        constexpr float kPeriod = 2.0f * Pi / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kPeriod) + 1.0f;
    }
    }
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [value, name] : kNames) {
        if (value == ease) {
            return name;
        }
    }
    return "Linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& [value, known] : kNames) {
        if (known == name) {
            return value;
        }
    }
    return std::nullopt;
}

Ease EaseFromName(std::string_view name, engine::Log* log) {
    if (const auto ease = ParseEase(name)) {
        return *ease;
    }
    if (log != nullptr) {
        log->Warning("Unknown ease \"" + std::string(name) + "\"; using Linear");
    }
    return Ease::Linear;
}

} // namespace kit::tween
