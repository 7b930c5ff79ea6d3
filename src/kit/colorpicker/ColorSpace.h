#pragma once

#include "engine/render/Color.h"

namespace kit::colorpicker {

/// A colour as hue, saturation and value, each 0..1. Hue runs red (0), yellow, green, cyan,
/// blue, magenta and back to red (1 is red again).
struct Hsv {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

/// The hue, saturation and value of an RGB colour (channels clamped to 0..1, NaN read as 0;
/// alpha ignored). Hue is in 0..1 (never 1) and 0 for greys; saturation is 0 for black.
Hsv RgbToHsv(const engine::Color& rgb);

/// The RGB colour of `hsv` (each part clamped to 0..1, NaN read as 0) with alpha `alpha`.
engine::Color HsvToRgb(const Hsv& hsv, float alpha = 1.0f);

} // namespace kit::colorpicker
