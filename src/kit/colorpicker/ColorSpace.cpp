/*
 * Converts colours between RGB and HSV by dividing the hue circle into six sectors. Going to HSV,
 * the strongest channel picks the pair of sectors and the difference of the other two the place
 * within it. Going back, the whole part of hue times six picks the channel order and the fraction
 * blends. Both directions pass their inputs through Unit first.
 */
#include "kit/colorpicker/ColorSpace.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace kit::colorpicker {

namespace {

// Clamped to 0..1, NaN read as 0, so the sector arithmetic below stays in range.
float Unit(float value) {
    return value > 0.0f ? engine::Mathf::Clamp01(value) : 0.0f;
}

} // namespace

Hsv RgbToHsv(const engine::Color& rgb) {
    const float r = Unit(rgb.r);
    const float g = Unit(rgb.g);
    const float b = Unit(rgb.b);
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float chroma = max - min;
    Hsv hsv;
    hsv.v = max;
    hsv.s = max > 0.0f ? chroma / max : 0.0f;
    if (chroma > 0.0f) {
        // Six sectors of one sixth each, measured from the strongest channel.
        float sector = 0.0f;
        if (max == r) {
            sector = (g - b) / chroma;
            // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5, which
            // becomes 5.5, hue about 0.917.
            if (sector < 0.0f) {
                sector += 6.0f;
            }
        } else if (max == g) {
            sector = (b - r) / chroma + 2.0f;
        } else {
            sector = (r - g) / chroma + 4.0f;
        }
        hsv.h = sector / 6.0f;
        // A tiny negative sector can round to exactly 6 once 6 is added.
        if (hsv.h >= 1.0f) {
            hsv.h = 0.0f;
        }
    }
    return hsv;
}

engine::Color HsvToRgb(const Hsv& hsv, float alpha) {
    const float h = Unit(hsv.h);
    const float s = Unit(hsv.s);
    const float v = Unit(hsv.v);
    float scaled = h * 6.0f;
    if (scaled >= 6.0f) {
        scaled = 0.0f; // hue 1 is red again
    }
    const float floor = std::floor(scaled);
    const int sector = static_cast<int>(floor); // 0..5: scaled lies in [0, 6)
    const float f = scaled - floor;
    // p is the weakest channel, q falls and t rises across a sector. Hue 0.25 at full s and v
    // gives sector 1, f = 0.5 and the colour (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0:
        return {v, t, p, alpha};
    case 1:
        return {q, v, p, alpha};
    case 2:
        return {p, v, t, alpha};
    case 3:
        return {p, q, v, alpha};
    case 4:
        return {t, p, v, alpha};
    default:
        return {v, p, q, alpha};
    }
}

} // namespace kit::colorpicker
