/*
 * Keeps an RGBA colour and its hue, saturation and value in step, whether set by code or picked
 * with the pointer. RGB input goes through SetRgba, which derives the HSV; picks go through
 * ApplyHsv, which derives the RGB. Both end in Change, which stores the colour and raises the
 * event. A press chooses the part, and later drags stay with it until the release.
 */
#include "kit/colorpicker/ColorPickerWidget.h"

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace kit::colorpicker {
namespace {

// `value` clamped to 0..1, or `kept` when it is NaN.
float Settle(float value, float kept) {
    return std::isnan(value) ? kept : engine::Mathf::Clamp01(value);
}

} // namespace

void ColorPickerWidget::SetColor(const engine::Color& color) {
    SetRgba(color, true);
}

void ColorPickerWidget::SetColor(float r, float g, float b, float a) {
    SetRgba(engine::Color(r, g, b, a), true);
}

void ColorPickerWidget::SetColorWithoutNotify(const engine::Color& color) {
    SetRgba(color, false);
}

void ColorPickerWidget::SetRgba(const engine::Color& color, bool notify) {
    const engine::Color next(Settle(color.r, color_.r), Settle(color.g, color_.g),
                             Settle(color.b, color_.b), Settle(color.a, color_.a));
    if (next == color_) {
        return;
    }
    const bool sameRgb = next.r == color_.r && next.g == color_.g && next.b == color_.b;
    const Hsv derived = RgbToHsv(next);
    if (sameRgb) {
        // Only alpha moved: keep the picked point exactly where it is.
    } else if (derived.v <= 0.0f) {
        hsv_.v = 0.0f; // black: hue and saturation have no meaning, keep the player's
    } else if (derived.s <= 0.0f) {
        hsv_.s = 0.0f; // grey: keep the hue
        hsv_.v = derived.v;
    } else {
        hsv_ = derived;
    }
    Change(next, notify);
}

void ColorPickerWidget::SetHsv(float h, float s, float v) {
    ApplyHsv(Hsv{Settle(h, hsv_.h), Settle(s, hsv_.s), Settle(v, hsv_.v)});
}

void ColorPickerWidget::SetAlpha(float a) {
    Change(color_.WithAlpha(Settle(a, color_.a)), true);
}

void ColorPickerWidget::PickAt(float saturation, float value) {
    SetHsv(hsv_.h, saturation, value);
}

void ColorPickerWidget::PickHue(float h) {
    SetHsv(h, hsv_.s, hsv_.v);
}

void ColorPickerWidget::ApplyHsv(const Hsv& hsv) {
    // Stored even when the RGB comes out unchanged: a new hue on a grey raises no event, yet the
    // strip must remember it.
    hsv_ = hsv;
    Change(HsvToRgb(hsv_, color_.a), true);
}

void ColorPickerWidget::Change(const engine::Color& color, bool notify) {
    if (color == color_) {
        return;
    }
    // Stored before the event, so a listener that sets the same colour again stops at the test
    // above instead of recursing.
    color_ = color;
    if (notify) {
        onColorChanged.Invoke(color_.r, color_.g, color_.b, color_.a);
    }
}

void ColorPickerWidget::OnPointerDown(const engine::PointerEvent& event) {
    dragged_ = Part::None;
    if (!isActiveAndEnabled()) {
        return;
    }
    const engine::UiRect::Area area = engine::UiRect::ScreenArea(gameObject());
    // Negated so that a NaN size is refused along with an empty one, which would divide by zero
    // below.
    if (!(area.size.x > 0.0f && area.size.y > 0.0f) || !area.Contains(event.position)) {
        return;
    }
    const float x = (event.position.x - area.min.x) / area.size.x;
    // With an area 200 wide starting at x = 100, a press at 240 gives 0.7, the square; one at 270
    // gives 0.85, the strip.
    dragged_ = x < kSquareWidth ? Part::Square : Part::HueStrip;
    pointer_ = event.position;
    PickPoint(pointer_);
}

void ColorPickerWidget::OnDrag(const engine::PointerEvent& event) {
    if (dragged_ == Part::None || !isActiveAndEnabled()) {
        return;
    }
    // The movement, not the position: the driver's drags report the area's centre.
    pointer_ += event.delta;
    // The running point is not clamped, only the values picked from it, so a drag past the edge
    // must come back as far before the pick moves.
    PickPoint(pointer_);
}

void ColorPickerWidget::OnPointerUp(const engine::PointerEvent&) {
    dragged_ = Part::None;
}

void ColorPickerWidget::PickPoint(const engine::Vector2& point) {
    const engine::UiRect::Area area = engine::UiRect::ScreenArea(gameObject());
    if (!(area.size.x > 0.0f && area.size.y > 0.0f)) {
        return;
    }
    const float x = (point.x - area.min.x) / area.size.x;
    const float y = (point.y - area.min.y) / area.size.y;
    if (dragged_ == Part::Square) {
        // Rescales the square's share to 0..1, so x = 0.4 is saturation 0.5; SetHsv clamps what
        // runs past the edge.
        PickAt(x / kSquareWidth, y);
    } else if (dragged_ == Part::HueStrip) {
        PickHue(y);
    }
}

} // namespace kit::colorpicker
