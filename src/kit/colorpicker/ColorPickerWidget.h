#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Event.h"
#include "kit/colorpicker/ColorSpace.h"

namespace kit::colorpicker {

/// A colour picker's state and events; a window layer draws it from `color()` and `hsv()`.
///
/// The colour is four channels, each 0..1. Every way of changing it, by code or by the player,
/// clamps each channel (or hue, saturation, value) to 0..1, keeps a part given as NaN, and raises
/// `onColorChanged` with the new red, green, blue and alpha only when the colour differs from
/// the one held, as the engine's sliders do; `SetColorWithoutNotify` changes it silently. Setting
/// the colour a picker already shows (a panel opening on the current paint) thus raises nothing,
/// and listeners that only recolour a material are harmless either way: nothing here saves.
///
/// The player picks on the object's screen area (its `UiRect`): the left `kSquareWidth` of the
/// width is the saturation/value square (saturation left to right, value bottom to top), the
/// rest the hue strip (hue bottom 0 to top 1). A press picks where it lands and chooses the part;
/// dragging moves the picked point by the pointer's movement, clamped to that part, until the
/// release. `PickAt` and `PickHue` pick the same way from code (the playtest driver, tests).
class ColorPickerWidget final : public engine::Component {
public:
    /// Fraction of the area's width taken by the saturation/value square.
    static constexpr float kSquareWidth = 0.8f;

    ColorPickerWidget() = default;

    /// Raised with (red, green, blue, alpha) after the colour changed.
    engine::Event<float, float, float, float> onColorChanged;

    /// White until set.
    const engine::Color& color() const { return color_; }
    void SetColor(const engine::Color& color);
    void SetColor(float r, float g, float b, float a);
    void SetColorWithoutNotify(const engine::Color& color);

    /// The picking state. It keeps the hue of a grey and the hue and saturation of black, so the
    /// picker does not jump when the player drags through them.
    const Hsv& hsv() const { return hsv_; }
    /// Sets hue, saturation and value (each 0..1) and the colour from them; alpha stays.
    void SetHsv(float h, float s, float v);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);

    /// Picks the point (`saturation`, `value`) of the square, each 0..1; hue and alpha stay.
    void PickAt(float saturation, float value);
    /// Picks hue `h` (0..1) on the strip; saturation, value and alpha stay.
    void PickHue(float h);

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    enum class Part { None, Square, HueStrip };

    void SetRgba(const engine::Color& color, bool notify);
    void ApplyHsv(const Hsv& hsv);
    void Change(const engine::Color& color, bool notify);
    // Picks at `point` (reference pixels) in the part being dragged.
    void PickPoint(const engine::Vector2& point);

    engine::Color color_ = engine::Color::White;
    Hsv hsv_{0.0f, 0.0f, 1.0f};
    Part dragged_ = Part::None;
    engine::Vector2 pointer_;
};

} // namespace kit::colorpicker
