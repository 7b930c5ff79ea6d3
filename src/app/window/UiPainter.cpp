/*
 * Paints the collected interface elements into an ImGui draw list and lays a notice band over the
 * window on request. `Paint` maps each element's area to window pixels, works out a shade from its
 * widget state, then draws its images, its widgets and its labels in that order, so text ends up
 * on top of the face it belongs to. `LoadFonts` has to run first: `FontFor` picks from the sizes
 * it stored, and without a font the labels, dials and notices are skipped. Nothing is kept between
 * frames apart from those fonts.
 */
#include "app/window/UiPainter.h"

#include "app/window/UiIcons.h"
#include "content/ui/Theme.h"
#include "engine/object/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kit/colorpicker/ColorPickerWidget.h"
#include "kit/colorpicker/ColorSpace.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <filesystem>

namespace app::window {

namespace {

// Baked sizes, in window pixels: small labels, and headings at large windows. Other sizes are
// scaled from the next one up, which keeps them sharp enough.
constexpr std::array<float, 5> kFontPixels{18.0f, 26.0f, 36.0f, 48.0f, 72.0f};

namespace theme = content::ui::theme;

// How a widget's face changes with its state (multipliers on its colour).
constexpr float kPressedShade = 0.78f;
constexpr float kHoveredShade = 0.9f; // darker, so a white face shows it too
constexpr float kDisabledShade = 0.7f;
// Also used directly by the slider, scrollbar, toggle and their handles, which fade when not
// interactable but do not take the darker disabled shade.
constexpr float kDisabledAlpha = 0.5f;

const engine::Color kTrack{0.18f, 0.19f, 0.22f, 0.9f};
const engine::Color kFill = theme::kAccent;
const engine::Color kHandle{0.96f, 0.96f, 0.96f, 1.0f};
const engine::Color kOutline{0.0f, 0.0f, 0.0f, 0.45f};

// `alpha` is the opacity inherited from the groups above; it multiplies the colour's own alpha, so
// 0.9 under a group at 0.5 is drawn at 0.45.
ImU32 ToImGui(const engine::Color& color, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a * alpha));
}

ImVec2 ToImGui(const engine::Vector2& v) {
    return {v.x, v.y};
}

struct Box {
    ImVec2 min;
    ImVec2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};

// A selectable's shade: pressed, hovered, or not interactable; 1 without a widget.
struct Shade {
    float rgb = 1.0f;
    float alpha = 1.0f;
};

// The order of the checks sets the priority: not interactable wins over pressed, and pressed over
// hovered. Hovering therefore shows nothing on a disabled button, and a held one keeps its pressed
// look under the pointer.
Shade ShadeOf(const engine::GameObject& object, bool hovered) {
    const engine::Selectable* widget = object.GetComponent<engine::Selectable>();
    if (widget == nullptr) {
        return {};
    }
    if (!widget->IsInteractable()) {
        return {kDisabledShade, kDisabledAlpha};
    }
    if (widget->IsPressed()) {
        return {kPressedShade, 1.0f};
    }
    return {hovered ? kHoveredShade : 1.0f, 1.0f};
}

engine::Color Shaded(const engine::Color& color, const Shade& shade) {
    return {color.r * shade.rgb, color.g * shade.rgb, color.b * shade.rgb, color.a * shade.alpha};
}

// Corner radius of a face: buttons and panels are rounded, thin bars and markers a little.
float RoundingOf(const Box& box, bool widget) {
    // Taken from the shorter side, so a long button keeps the same corners as a short one of equal
    // height: at 40 pixels high a widget gets a radius of 8.8, a plain image 3.2.
    const float shorter = std::min(box.Width(), box.Height());
    return shorter * (widget ? 0.22f : 0.08f);
}

// Tries the sprite as an icon first and falls back to a filled rectangle. The special faces are
// tested before the general button case, because that case would paint a button face beneath them.
// `widget` says whether the object also carries a selectable, which decides between an icon on a
// face and a bare icon.
void DrawImage(const engine::Image& image, const Box& box, float alpha, const Shade& shade,
               bool widget, ImDrawList& list) {
    const std::string& sprite = image.sprite();
    const ImU32 tint = ToImGui(Shaded(image.color(), shade), alpha);
    if (!sprite.empty()) {
        const ImU32 accent = ToImGui(Shaded(theme::kAccent, shade), alpha);
        // The fill amount 0..1 is stretched to a turn of -1..1: 0.5 is straight ahead and 0.75
        // gives 0.5, half of the way to full right.
        if (sprite == theme::kSteeringWheel && widget) {
            // The wheel is its own face; its fill amount is how far it is turned, half straight.
            DrawSteeringWheel(box.min, box.max, image.fillAmount() * 2.0f - 1.0f,
                              ToImGui(Shaded(theme::kText, shade), alpha), accent, list);
            return;
        }
        if (sprite == theme::kJoystickRing || sprite == theme::kTouchPad) {
            // The joystick's ring and the touch pad are their own faces, pressed or not.
            DrawIcon(sprite, box.min, box.max, tint, accent, list);
            return;
        }
        if (widget) {
            // An icon on a button: the face as any button's, the icon inside it.
            list.AddRectFilled(box.min, box.max, ToImGui(Shaded(theme::kButton, shade), alpha),
                               RoundingOf(box, true));
            const float inset = std::min(box.Width(), box.Height()) * 0.18f;
            // A sprite name `DrawIcon` does not know returns false here, and the code goes on to
            // the plain rectangle, which then covers the button face just drawn.
            if (DrawIcon(sprite, {box.min.x + inset, box.min.y + inset},
                         {box.max.x - inset, box.max.y - inset},
                         ToImGui(Shaded(theme::kText, shade), alpha), accent, list)) {
                return;
            }
        } else if (DrawIcon(sprite, box.min, box.max, tint, accent, list)) {
            return;
        }
    }
    Box filled = box;
    // The fill grows from the left edge: an amount of 0.25 on a box 200 pixels wide leaves a bar
    // of 50.
    filled.max.x = box.min.x + box.Width() * image.fillAmount();
    // A partly filled bar gets square corners, so its moving end stays a straight edge; only a
    // full one is rounded.
    const float rounding = image.fillAmount() < 1.0f ? 0.0f : RoundingOf(box, widget);
    list.AddRectFilled(filled.min, filled.max, tint, rounding);
    // A disabled widget has a shade alpha of 0.5 and so gets neither the lit edge nor the pressed
    // outline.
    if (widget && shade.alpha >= 1.0f) {
        // A lit top edge: a raised face, which flattens while pressed.
        const float lip = std::max(box.Height() * 0.06f, 1.0f);
        // The pressed shade is exactly `kPressedShade`, so the strict comparison sends it to the
        // accent outline, while hovered (0.9) and resting (1) faces get the lit edge. A new shade
        // at or below 0.78 would look pressed too.
        if (shade.rgb > kPressedShade) {
            list.AddRectFilled(box.min, {box.max.x, box.min.y + lip * 2.0f},
                               ToImGui({1.0f, 1.0f, 1.0f, 0.1f}, alpha), rounding,
                               ImDrawFlags_RoundCornersTop);
        } else {
            list.AddRect(box.min, box.max, ToImGui(theme::kAccent, alpha), rounding, 0,
                         std::max(lip * 0.6f, 1.5f));
        }
    }
}

// Where along a track of `length` a fraction `t` lies, measured from the side the value grows
// from.
float Along(engine::UiDirection direction, float t) {
    // Window coordinates grow rightwards and downwards, so the two directions that run against
    // them are mirrored: a bottom-to-top value of 0.25 lies 0.75 of the way down from the top.
    return direction == engine::UiDirection::RightToLeft ||
                   direction == engine::UiDirection::BottomToTop
               ? 1.0f - t
               : t;
}

// A point `t` (0..1, from the low end in window terms: left or top) along the box's long axis.
ImVec2 PointAlong(const Box& box, bool horizontal, float t) {
    const ImVec2 centre{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f};
    return horizontal ? ImVec2(box.min.x + box.Width() * t, centre.y)
                      : ImVec2(centre.x, box.min.y + box.Height() * t);
}

// Draws the track, then the fill, then the handle, each over the last. The whole range is mapped
// onto the shortened track, so the handle's circle stays inside the area lengthwise at both
// extremes.
void DrawSlider(const engine::Slider& slider, const Box& box, float alpha, ImDrawList& list) {
    const bool horizontal = engine::IsHorizontal(slider.direction());
    const float across = horizontal ? box.Height() : box.Width();
    // In a horizontal area of 200 x 40, `across` is 40, the radius 18 and the track 12 thick, so
    // the handle's centre travels from 18 to 182. The lower limits of 2 pixels keep a very thin
    // slider visible.
    const float radius = std::max(across * 0.45f, 2.0f);
    // The handle travels inside the area, its centre a radius from either end.
    Box track = box;
    const float thickness = std::max(across * 0.3f, 2.0f);
    if (horizontal) {
        track.min.x += radius;
        track.max.x -= radius;
        track.min.y = (box.min.y + box.max.y - thickness) * 0.5f;
        track.max.y = track.min.y + thickness;
    } else {
        track.min.y += radius;
        track.max.y -= radius;
        track.min.x = (box.min.x + box.max.x - thickness) * 0.5f;
        track.max.x = track.min.x + thickness;
    }
    const float dim = slider.IsInteractable() ? 1.0f : kDisabledAlpha;
    list.AddRectFilled(track.min, track.max, ToImGui(kTrack, alpha * dim), thickness * 0.5f);
    // `Along` turns the value into a position from the left or top, which is what `PointAlong`
    // expects; the start of the fill goes through the same pair below so that both agree on
    // direction.
    const float t = Along(slider.direction(), slider.normalizedValue());
    const ImVec2 handle = PointAlong(track, horizontal, t);
    // The filled part runs from where the value starts to the handle: from the low end, or from
    // the middle of a slider centred on 0 (a spring-loaded hold handle).
    const bool centred = slider.minValue() < 0.0f && slider.maxValue() > 0.0f;
    // The fraction of the range at which 0 lies: -1..1 gives 0.5 and -1..3 gives 0.25. The test
    // above requires the minimum to be below the maximum, so the division cannot be by zero.
    const float origin =
        centred ? -slider.minValue() / (slider.maxValue() - slider.minValue()) : 0.0f;
    const ImVec2 start = PointAlong(track, horizontal, Along(slider.direction(), origin));
    // The handle may lie on either side of the start, in a mirrored slider or below 0 in a centred
    // one, so the corners are sorted. Half the thickness is added only across the track, which
    // gives the fill the track's own width.
    const ImVec2 fillMin{std::min(start.x, handle.x) - (horizontal ? 0.0f : thickness * 0.5f),
                         std::min(start.y, handle.y) - (horizontal ? thickness * 0.5f : 0.0f)};
    const ImVec2 fillMax{std::max(start.x, handle.x) + (horizontal ? 0.0f : thickness * 0.5f),
                         std::max(start.y, handle.y) + (horizontal ? thickness * 0.5f : 0.0f)};
    list.AddRectFilled(fillMin, fillMax, ToImGui(kFill, alpha * dim), thickness * 0.5f);
    const float handleShade = slider.IsPressed() ? kPressedShade : 1.0f;
    // `dim` goes in as the shade's alpha here, so the handle fades with the track when the slider
    // is not interactable.
    list.AddCircleFilled(handle, radius, ToImGui(Shaded(kHandle, {handleShade, dim}), alpha), 24);
    list.AddCircle(handle, radius, ToImGui(kOutline, alpha * dim), 24, 1.5f);
}

void DrawScrollbar(const engine::Scrollbar& bar, const Box& box, float alpha, ImDrawList& list) {
    const bool horizontal = engine::IsHorizontal(bar.direction());
    list.AddRectFilled(box.min, box.max, ToImGui(kTrack, alpha * 0.6f));
    const float length = horizontal ? box.Width() : box.Height();
    const float handleLength = length * bar.size();
    // The value moves the handle over the length it does not cover itself. On a bar 200 long with
    // size 0.25 the handle is 50 long, and a value of 0.5 puts its start at 150 * 0.5 = 75,
    // centred; a value of 1 ends flush with the bar.
    const float start = (length - handleLength) * Along(bar.direction(), bar.value());
    Box handle = box;
    if (horizontal) {
        handle.min.x = box.min.x + start;
        handle.max.x = handle.min.x + handleLength;
    } else {
        handle.min.y = box.min.y + start;
        handle.max.y = handle.min.y + handleLength;
    }
    const float dim = bar.IsInteractable() ? 1.0f : kDisabledAlpha;
    const float shade = bar.IsPressed() ? kPressedShade : 1.0f;
    list.AddRectFilled(handle.min, handle.max, ToImGui(Shaded(kHandle, {shade, dim}), alpha),
                       std::min(handle.Width(), handle.Height()) * 0.25f);
}

void DrawToggle(const engine::Toggle& toggle, const Box& box, float alpha, ImDrawList& list) {
    // The box sits at the left of the area, as tall as the area (or as wide, if narrower).
    const float side = std::min(box.Width(), box.Height()) * 0.8f;
    const float inset = (box.Height() - side) * 0.5f;
    // The left margin equals the one above and below, unless the area is too narrow for that. At
    // 200 x 40 the side is 32 and both margins are 4; at 30 x 100 the side is 24, the vertical
    // margin 38, and the left one is held to 6 so the box does not leave the area.
    const ImVec2 min{box.min.x + std::min(inset, box.Width() - side), box.min.y + inset};
    const ImVec2 max{min.x + side, min.y + side};
    const float dim = toggle.IsInteractable() ? 1.0f : kDisabledAlpha;
    list.AddRectFilled(min, max, ToImGui(toggle.isOn() ? kFill : kTrack, alpha * dim),
                       side * 0.15f);
    list.AddRect(min, max, ToImGui(kHandle, alpha * dim), side * 0.15f, 0,
                 std::max(side * 0.06f, 1.0f));
    if (toggle.isOn()) {
        // The tick's corners are fractions of the box side, so it keeps its shape at any scale;
        // its line width has a floor of 1.5 pixels.
        const std::array<ImVec2, 3> tick{ImVec2(min.x + side * 0.22f, min.y + side * 0.52f),
                                         ImVec2(min.x + side * 0.42f, min.y + side * 0.72f),
                                         ImVec2(min.x + side * 0.78f, min.y + side * 0.3f)};
        list.AddPolyline(tick.data(), static_cast<int>(tick.size()), ToImGui(kHandle, alpha * dim),
                         0, std::max(side * 0.12f, 1.5f));
    }
}

// Shows the picker's current colour as a saturation and value square with a ring, beside a hue
// strip with a marker. The split at `kSquareWidth` is the widget's own constant, so the picture
// stays in line with the division the widget defines.
void DrawColorPicker(const kit::colorpicker::ColorPickerWidget& picker, const Box& box, float alpha,
                     ImDrawList& list) {
    using kit::colorpicker::ColorPickerWidget;
    using kit::colorpicker::HsvToRgb;
    const kit::colorpicker::Hsv& hsv = picker.hsv();
    const float squareRight = box.min.x + box.Width() * ColorPickerWidget::kSquareWidth;
    // The strip is picked over the whole rest of the width; a small gap only separates the look.
    const float gap = box.Width() * 0.02f;
    const Box square{box.min, {squareRight - gap * 0.5f, box.max.y}};
    const Box strip{{squareRight + gap * 0.5f, box.min.y}, box.max};

    // Saturation grows to the right (white to the pure hue), value upward (black to bright).
    const ImU32 white = ToImGui(engine::Color::White, alpha);
    const ImU32 hue = ToImGui(HsvToRgb({hsv.h, 1.0f, 1.0f}), alpha);
    // ImGui takes the corner colours clockwise from the top left, so white goes on both left
    // corners and the pure hue on both right ones.
    list.AddRectFilledMultiColor(square.min, square.max, white, hue, hue, white);
    const ImU32 clear = ToImGui(engine::Color::Clear, alpha);
    const ImU32 black = ToImGui(engine::Color::Black, alpha);
    // A second layer over the first, clear along the top and black along the bottom, adds the
    // value axis. It has to come after the hue layer, which would otherwise hide it.
    list.AddRectFilledMultiColor(square.min, square.max, clear, clear, black, black);
    // Value is measured up from the bottom edge because window y grows downwards: saturation 0.5
    // with value 1 puts the ring at the middle of the top edge.
    const ImVec2 picked{square.min.x + square.Width() * hsv.s,
                        square.max.y - square.Height() * hsv.v};
    const float ring = std::max(std::min(square.Width(), square.Height()) * 0.04f, 3.0f);
    list.AddCircle(picked, ring, ToImGui(engine::Color::White, alpha), 16, 2.0f);
    // The dark ring just outside the white one keeps the marker visible over pale colours.
    list.AddCircle(picked, ring + 1.5f, ToImGui(kOutline, alpha), 16, 1.0f);

    // Hue 0 at the bottom to 1 at the top, in six bands between the primaries and secondaries.
    constexpr int kBands = 6;
    // Between neighbouring primaries and secondaries only one of red, green and blue changes, so a
    // straight blend across each band shows the true hues. Band 0 fills the lowest sixth of the
    // strip, from red to yellow.
    for (int band = 0; band < kBands; ++band) {
        const float low = static_cast<float>(band) / kBands;
        const float high = static_cast<float>(band + 1) / kBands;
        const ImU32 bottom = ToImGui(HsvToRgb({low, 1.0f, 1.0f}), alpha);
        // Hue 1 is red again; HsvToRgb takes it as such.
        const ImU32 top = ToImGui(HsvToRgb({high, 1.0f, 1.0f}), alpha);
        const float yBottom = strip.max.y - strip.Height() * low;
        const float yTop = strip.max.y - strip.Height() * high;
        list.AddRectFilledMultiColor({strip.min.x, yTop}, {strip.max.x, yBottom}, top, top, bottom,
                                     bottom);
    }
    // Uses the same bottom-up measure as the bands, so the marker sits on the hue it stands for.
    const float hueY = strip.max.y - strip.Height() * hsv.h;
    list.AddRectFilled({strip.min.x - 2.0f, hueY - 2.0f}, {strip.max.x + 2.0f, hueY + 2.0f},
                       ToImGui(engine::Color::White, alpha));
    list.AddRect({strip.min.x - 3.0f, hueY - 3.0f}, {strip.max.x + 3.0f, hueY + 3.0f},
                 ToImGui(kOutline, alpha));
}

// The byte after the UTF-8 character that starts at `at` (never past `end`).
const char* NextCharacter(const char* at, const char* end) {
    // Bytes of the form 10xxxxxx continue a character and are skipped: a two-byte Cyrillic letter
    // moves the pointer by 2, an ASCII one by 1. `at` has to be before `end`, since the first step
    // is taken unchecked.
    const char* next = at + 1;
    while (next < end && (static_cast<unsigned char>(*next) & 0xC0u) == 0x80u) {
        ++next;
    }
    return next;
}

// Centres the text in the box both ways, wrapped to its width. Lines are first gathered as
// pointers into the label's string, because the number of lines is needed to place the first one.
// Nothing is clipped: text taller than the box spills out equally above and below.
void DrawText(const engine::Text& text, const Box& box, float scale, float alpha,
              const ImFont& font, ImDrawList& list) {
    const std::string& content = text.text();
    if (content.empty()) {
        return;
    }
    const float size = static_cast<float>(text.fontSize()) * scale;
    if (size < 1.0f) {
        return;
    }
    if (theme::IsMoney(content)) {
        // A sum: the digits, then a coin where the "$" was, on one line.
        const char* digits = content.data();
        // Drops the last two bytes of the string, so `IsMoney` must hold only for text at least
        // that long.
        const char* digitsEnd = content.data() + content.size() - 2;
        const ImVec2 extent = font.CalcTextSizeA(size, FLT_MAX, 0.0f, digits, digitsEnd);
        // Without digits the coin stands alone, and a gap would push it off centre.
        const float gap = digits == digitsEnd ? 0.0f : size * 0.25f;
        const float coin = size * theme::kCoinWidthEm;
        // Digits, gap and coin are centred as one group, and the coin's centre then follows from
        // where the digits end.
        const float x = (box.min.x + box.max.x - extent.x - gap - coin) * 0.5f;
        const float y = (box.min.y + box.max.y - size) * 0.5f;
        list.AddText(&font, size, {x, y}, ToImGui(text.color(), alpha), digits, digitsEnd);
        DrawCoin({x + extent.x + gap + coin * 0.5f, y + size * 0.55f}, coin, alpha, list);
        return;
    }
    // ImGui's word wrap takes a scale relative to the font's baked size, whereas measuring and
    // drawing take the size in pixels.
    const float fontScale = size / font.FontSize;
    const float width = std::max(box.Width(), size);
    struct Line {
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    const char* at = content.data();
    const char* const end = content.data() + content.size();
    // Each pass handles the text up to one line break. "A" followed by a break gives two lines,
    // since the last pass starts at the end of the string and adds an empty one.
    for (;;) {
        const char* lineEnd = std::find(at, end, '\n');
        if (at == lineEnd) {
            lines.push_back({at, at}); // an empty line
        }
        while (at < lineEnd) {
            const char* wrap = font.CalcWordWrapPositionA(fontScale, at, lineEnd, width);
            // Forces at least one character onto the line; with no progress here the loop would
            // never end.
            if (wrap <= at) {
                wrap = NextCharacter(at, lineEnd); // a word wider than the area
            }
            const char* shown = wrap;
            // Spaces at the break, and the carriage return of a Windows line ending, would count
            // towards the measured width and shift the centred line to the left.
            while (shown > at && (shown[-1] == ' ' || shown[-1] == '\r')) {
                --shown;
            }
            lines.push_back({at, shown});
            at = wrap;
            // The spaces at which the line was wrapped are not carried over to the start of the
            // next one.
            while (at < lineEnd && *at == ' ') {
                ++at;
            }
        }
        if (lineEnd == end) {
            break;
        }
        at = lineEnd + 1;
    }
    const float lineHeight = size;
    // Three lines of 20 pixels in a box 100 high start 20 below its top.
    float y = (box.min.y + box.max.y - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    const ImU32 color = ToImGui(text.color(), alpha);
    for (const Line& line : lines) {
        const ImVec2 extent = font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end);
        const float x = (box.min.x + box.max.x - extent.x) * 0.5f;
        list.AddText(&font, size, {x, y}, color, line.begin, line.end);
        y += lineHeight;
    }
}

} // namespace

// Returning false still leaves a usable painter: both failure paths store ImGui's default font, so
// labels keep being drawn, and `whyNot` tells the caller what is lacking. `whyNot` is left
// untouched on success. An ImGui context must exist, and the atlas owns the fonts; `fonts_` only
// points to them.
bool UiPainter::LoadFonts(std::string& whyNot) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    fonts_.clear();
    std::error_code ec;
    // The overload with an error code does not throw for a path that cannot be examined; such a
    // path counts as a missing font.
    if (!std::filesystem::is_regular_file(kFontFile, ec)) {
        fonts_.push_back(atlas.AddFontDefault());
        whyNot = std::string("the font ") + kFontFile +
                 " is missing (install fonts-dejavu-core); Cyrillic labels will not show";
        return false;
    }
    for (const float pixels : kFontPixels) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        // The Cyrillic range includes basic Latin, so one font serves both scripts. The sizes are
        // added in the ascending order of `kFontPixels`, which `FontFor` relies on.
        ImFont* font =
            atlas.AddFontFromFileTTF(kFontFile, pixels, &config, atlas.GetGlyphRangesCyrillic());
        if (font == nullptr) {
            // Sizes already loaded are dropped from the list, so all text falls back to the same
            // font instead of mixing two.
            fonts_.clear();
            fonts_.push_back(atlas.AddFontDefault());
            whyNot = std::string("cannot read the font ") + kFontFile;
            return false;
        }
        fonts_.push_back(font);
    }
    return true;
}

// Takes the first size that is large enough, so glyphs are shrunk rather than enlarged: 30 pixels
// uses the 36 font. Beyond the largest, 100 pixels say, the 72 font is stretched. Null only when
// no fonts were loaded.
ImFont* UiPainter::FontFor(float pixels) const {
    for (ImFont* font : fonts_) {
        if (font->FontSize >= pixels) {
            return font;
        }
    }
    return fonts_.empty() ? nullptr : fonts_.back();
}

// Goes through the list in its own order, so later elements cover earlier ones. The elements'
// object pointers are followed here, so the list must come from the scene as it is now. `hovered`
// is only compared by address and may be null.
void UiPainter::Paint(const std::vector<UiElement>& elements, const ScreenMapping& mapping,
                      ImDrawList& list, const engine::GameObject* hovered) const {
    for (const UiElement& element : elements) {
        // Written as a negated test so that an opacity that is not a number is skipped as well.
        if (!(element.alpha > 0.0f)) {
            continue;
        }
        const engine::GameObject& object = *element.object;
        const ScreenMapping::WindowRect rect = mapping.ToWindow(element.area);
        const Box box{ToImGui(rect.topLeft), ToImGui(rect.bottomRight)};
        const float alpha = element.alpha;
        const Shade shade = ShadeOf(object, &object == hovered);
        const bool widget = object.GetComponent<engine::Selectable>() != nullptr;

        for (const engine::Image* image : object.GetComponents<engine::Image>()) {
            if (!image->enabled()) {
                continue;
            }
            // Dials and the rev bar are caught before `DrawImage`, which has no special case for
            // them. Their fill amount is the needle's position or the lit share, and only the
            // alpha of the shade reaches them.
            const bool speed = image->sprite() == theme::kSpeedDial;
            if (speed || image->sprite() == theme::kRevDial) {
                // The numbers are sized from the dial, as its ticks are.
                const float numbers = std::min(box.Width(), box.Height()) * 0.1f;
                if (const ImFont* font = FontFor(numbers)) {
                    DrawDial(box.min, box.max, image->fillAmount(),
                             speed ? theme::kSpeedScale : theme::kRevScale, *font,
                             alpha * shade.alpha, list);
                }
                continue;
            }
            if (image->sprite() == theme::kRevBar) {
                DrawRevBar(box.min, box.max, image->fillAmount(), alpha * shade.alpha, list);
                continue;
            }
            DrawImage(*image, box, alpha, shade, widget, list);
        }
        for (const engine::Slider* slider : object.GetComponents<engine::Slider>()) {
            if (slider->enabled()) {
                DrawSlider(*slider, box, alpha, list);
            }
        }
        for (const engine::Scrollbar* bar : object.GetComponents<engine::Scrollbar>()) {
            if (bar->enabled()) {
                DrawScrollbar(*bar, box, alpha, list);
            }
        }
        for (const engine::Toggle* toggle : object.GetComponents<engine::Toggle>()) {
            if (toggle->enabled()) {
                DrawToggle(*toggle, box, alpha, list);
            }
        }
        for (const auto* picker : object.GetComponents<kit::colorpicker::ColorPickerWidget>()) {
            if (picker->enabled()) {
                DrawColorPicker(*picker, box, alpha, list);
            }
        }
        for (const engine::Text* text : object.GetComponents<engine::Text>()) {
            if (!text->enabled()) {
                continue;
            }
            // The label's size is in reference pixels, so the font is chosen by its size in the
            // window: a 40 label in a window at scale 0.5 uses the 26 font, drawn at 20.
            const float pixels = static_cast<float>(text->fontSize()) * mapping.scale();
            if (const ImFont* font = FontFor(pixels)) {
                DrawText(*text, box, mapping.scale(), alpha, *font, list);
            }
        }
    }
}

// Works in window pixels throughout, without a `ScreenMapping`, so the band can also lie over the
// empty margins beside the interface. Within one draw list it has to be called after `Paint` to
// end up on top.
void UiPainter::PaintNotice(std::string_view text, float opacity, int width, int height,
                            ImDrawList& list, float topShare) const {
    if (text.empty() || !(opacity > 0.0f)) {
        return;
    }
    // Sized from the window's shorter side: readable on a phone-shaped window and a wide one.
    const float pixels = std::max(16.0f, 0.036f * static_cast<float>(std::min(width, height)));
    const ImFont* font = FontFor(pixels);
    if (font == nullptr) {
        return;
    }
    const float wrap = 0.8f * static_cast<float>(width);
    // Measured with the same size and wrap width as the drawing call at the end; if the two
    // differed, the text would no longer fit the band.
    const ImVec2 size =
        font->CalcTextSizeA(pixels, FLT_MAX, wrap, text.data(), text.data() + text.size());
    const float padX = pixels;
    const float padY = 0.6f * pixels;
    // Centres the text, then steps left by the padding. In a 1000 x 1000 window `pixels` is 36, so
    // a text 400 wide starts at 300 and the band runs from 264 to 736.
    const float left = 0.5f * (static_cast<float>(width) - size.x) - padX;
    // `topShare` is a fraction of the window's height and places the band's upper edge, not its
    // middle: 0.1 in a window 1000 high starts it at 100.
    const float top = topShare * static_cast<float>(height);
    const engine::Color band{0.08f, 0.08f, 0.1f, 0.85f};
    const engine::Color edge{0.95f, 0.62f, 0.2f, 1.0f};
    const ImVec2 min(left, top);
    const ImVec2 max(left + size.x + 2.0f * padX, top + size.y + 2.0f * padY);
    list.AddRectFilled(min, max, ToImGui(band, opacity), 0.4f * pixels);
    list.AddRect(min, max, ToImGui(edge, opacity), 0.4f * pixels, 0,
                 std::max(1.5f, 0.08f * pixels));
    list.AddText(font, pixels, ImVec2(left + padX, top + padY),
                 ToImGui(engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, opacity), text.data(),
                 text.data() + text.size(), wrap);
}

} // namespace app::window
