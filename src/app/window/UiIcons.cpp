/*
 * Draws the interface's icons and gauges as vector shapes into an ImGui draw list, without loading
 * images. DrawIcon picks a drawing by sprite name and reports whether it knew the name. Icons are
 * laid out on a unit square that SquareIn centres in the box and Square scales to pixels, so one
 * set of coordinates serves boxes of different sizes; the dial and the rev bar measure the box
 * themselves. Nothing is kept between calls. Shapes are appended to the list and later ones cover
 * earlier ones, so the order of the calls is part of each picture.
 */
#include "app/window/UiIcons.h"

#include "content/ui/Theme.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace app::window {

namespace {

namespace theme = content::ui::theme;

// Icons are drawn on a 0..1 square (y down) mapped into the box.
struct Square {
    // The square's top left corner, in the draw list's pixels.
    ImVec2 origin;
    float side;
    ImVec2 At(float x, float y) const { return {origin.x + x * side, origin.y + y * side}; }
    // Scales a length such as a radius or a stroke width; unlike At, it leaves the origin out.
    float Len(float v) const { return v * side; }
};

// Fits the largest centred square into the box, so icons keep their proportions in a wide or tall
// one. A box from (0, 0) to (100, 60) gives side 60 and origin ((0 + 100 - 60) / 2, (0 + 60 - 60)
// / 2) = (20, 0).
Square SquareIn(const ImVec2& min, const ImVec2& max) {
    const float side = std::min(max.x - min.x, max.y - min.y);
    return {{(min.x + max.x - side) * 0.5f, (min.y + max.y - side) * 0.5f}, side};
}

// The width is a share of the side too, but at least one pixel, so that thin strokes stay visible
// in a small icon: 0.04 of a 20 pixel side would be 0.8 and is drawn as 1.
void Line(ImDrawList& list, const Square& s, float x0, float y0, float x1, float y1, ImU32 color,
          float width) {
    list.AddLine(s.At(x0, y0), s.At(x1, y1), color, std::max(s.Len(width), 1.0f));
}

void Rect(ImDrawList& list, const Square& s, float x0, float y0, float x1, float y1, ImU32 color,
          float rounding = 0.0f) {
    list.AddRectFilled(s.At(x0, y0), s.At(x1, y1), color, s.Len(rounding));
}

// The rim goes on second, at half the radius; drawn first, it would vanish under the tyre.
void Wheel(ImDrawList& list, const Square& s, float cx, float cy, float r, ImU32 tyre, ImU32 rim) {
    list.AddCircleFilled(s.At(cx, cy), s.Len(r), tyre, 24);
    list.AddCircleFilled(s.At(cx, cy), s.Len(r * 0.5f), rim, 16);
}

// A car seen from its side, nose to the right, with one part of it in the accent.
void CarWithPart(ImDrawList& list, const Square& s, std::string_view part, ImU32 color,
                 ImU32 accent) {
    const ImU32 dark = IM_COL32(20, 22, 28, 255);
    // Body, cabin and wheels.
    Rect(list, s, 0.06f, 0.46f, 0.94f, 0.7f, color, 0.06f);
    const std::array<ImVec2, 4> cabin{s.At(0.26f, 0.47f), s.At(0.36f, 0.28f), s.At(0.64f, 0.28f),
                                      s.At(0.76f, 0.47f)};
    // The points run round the outline in order, as the fill needs a convex polygon. The cabin's
    // base at 0.47 lies just inside the body, whose top is at 0.46, so no gap shows between them.
    list.AddConvexPolyFilled(cabin.data(), static_cast<int>(cabin.size()), color);
    Wheel(list, s, 0.25f, 0.72f, 0.11f, dark, color);
    Wheel(list, s, 0.75f, 0.72f, 0.11f, dark, color);

    // The accent goes over the finished car. A part name without a branch here leaves the car
    // plain, with no error reported.
    if (part == "FrontBumper") {
        Rect(list, s, 0.84f, 0.56f, 0.97f, 0.72f, accent, 0.03f);
    } else if (part == "RearBumper") {
        Rect(list, s, 0.03f, 0.56f, 0.16f, 0.72f, accent, 0.03f);
    } else if (part == "Spoiler") {
        Rect(list, s, 0.04f, 0.33f, 0.22f, 0.38f, accent);
        Line(list, s, 0.12f, 0.38f, 0.12f, 0.47f, accent, 0.04f);
    } else if (part == "Hood") {
        Rect(list, s, 0.72f, 0.44f, 0.94f, 0.5f, accent, 0.02f);
    } else if (part == "Skirts") {
        Rect(list, s, 0.36f, 0.66f, 0.64f, 0.74f, accent, 0.02f);
    } else if (part == "Exhaust") {
        Rect(list, s, 0.0f, 0.66f, 0.12f, 0.72f, accent, 0.03f);
    } else if (part == "Mirrors") {
        list.AddCircleFilled(s.At(0.7f, 0.42f), s.Len(0.06f), accent, 12);
    } else if (part == "Roof") {
        Rect(list, s, 0.34f, 0.24f, 0.66f, 0.31f, accent, 0.02f);
    } else if (part == "Grille") {
        for (int bar = 0; bar < 3; ++bar) {
            // The bars lie at 0.5, 0.55 and 0.6, evenly spaced on the car's nose.
            const float y = 0.5f + 0.05f * static_cast<float>(bar);
            Line(list, s, 0.86f, y, 0.97f, y, accent, 0.03f);
        }
    } else if (part == "Fenders") {
        // With y down, the angles from pi to 2 pi pass over the top of the wheel, which makes an
        // arch. Its inner edge at 0.16 - 0.025 = 0.135 stays clear of the tyre's radius of 0.11.
        list.PathArcTo(s.At(0.25f, 0.72f), s.Len(0.16f), std::numbers::pi_v<float>,
                       2.0f * std::numbers::pi_v<float>, 12);
        // Stroking also empties the path, so the second arch starts afresh and is not joined to
        // the first.
        list.PathStroke(accent, 0, s.Len(0.05f));
        list.PathArcTo(s.At(0.75f, 0.72f), s.Len(0.16f), std::numbers::pi_v<float>,
                       2.0f * std::numbers::pi_v<float>, 12);
        list.PathStroke(accent, 0, s.Len(0.05f));
    } else if (part == "Lights") {
        list.AddCircleFilled(s.At(0.88f, 0.52f), s.Len(0.05f), accent, 12);
        Line(list, s, 0.97f, 0.45f, 1.0f, 0.42f, accent, 0.025f);
        Line(list, s, 0.97f, 0.52f, 1.0f, 0.52f, accent, 0.025f);
    }
}

void Rim(ImDrawList& list, const Square& s, ImU32 color, int spokes) {
    list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.38f), color, 32, s.Len(0.08f));
    list.AddCircleFilled(s.At(0.5f, 0.5f), s.Len(0.08f), color, 12);
    for (int i = 0; i < spokes; ++i) {
        // The quarter turn taken off puts the first spoke straight up. With five spokes, the
        // second lies at 72 - 90 = -18 degrees, to the right and a little above the centre.
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(spokes) -
            0.5f * std::numbers::pi_v<float>;
        // Spokes end at 0.34, which is the ring's inner edge: its radius of 0.38 less half its
        // width of 0.08.
        Line(list, s, 0.5f, 0.5f, 0.5f + 0.34f * std::cos(a), 0.5f + 0.34f * std::sin(a), color,
             0.06f);
    }
}

void Drop(ImDrawList& list, const Square& s, float cx, float cy, float r, ImU32 color) {
    list.AddCircleFilled(s.At(cx, cy), s.Len(r), color, 20);
    // The base corners lie almost on the circle (0.86 squared plus 0.5 squared is about 0.99), so
    // the sides run into the round part without a step. The tip stands 2.1 radii above the centre
    // and needs that much room: with cy 0.28 and r 0.1 it is at 0.07.
    const std::array<ImVec2, 3> tip{s.At(cx - r * 0.86f, cy - r * 0.5f), s.At(cx, cy - r * 2.1f),
                                    s.At(cx + r * 0.86f, cy - r * 0.5f)};
    list.AddTriangleFilled(tip[0], tip[1], tip[2], color);
}

void Gear(ImDrawList& list, const Square& s, ImU32 color) {
    constexpr int kTeeth = 8;
    // Teeth are short strokes 45 degrees apart, from 0.24 out to 0.42. The ring drawn after them
    // covers 0.18 to 0.3 and so hides their inner ends.
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kTeeth;
        Line(list, s, 0.5f + 0.24f * std::cos(a), 0.5f + 0.24f * std::sin(a),
             0.5f + 0.42f * std::cos(a), 0.5f + 0.42f * std::sin(a), color, 0.13f);
    }
    list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.24f), color, 24, s.Len(0.12f));
}

} // namespace

void DrawCoin(const ImVec2& centre, float size, float alpha, ImDrawList& list) {
    const float r = size * 0.42f;
    // The colour holds alpha in one byte, so it is clamped first; 280 would wrap to 24 and draw
    // the coin almost clear.
    const auto a = static_cast<int>(255.0f * std::clamp(alpha, 0.0f, 1.0f));
    list.AddCircleFilled(centre, r, IM_COL32(242, 178, 36, a), 24);
    list.AddCircle(centre, r * 0.74f, IM_COL32(176, 112, 16, a), 24, std::max(r * 0.14f, 1.0f));
    list.AddCircleFilled({centre.x - r * 0.25f, centre.y - r * 0.3f}, r * 0.16f,
                         IM_COL32(255, 236, 160, a), 10);
}

// Places the ticks, numbers, red arc and needle on one angle scale, where a share t of the range
// sits at kStart + kSweep * t, so the needle agrees with the numbers. Sizes follow the radius,
// which comes from the shorter side of the box, with lower limits in pixels for the parts that
// would get too thin on a small dial.
void DrawDial(const ImVec2& min, const ImVec2& max, float fraction,
              const content::ui::theme::DialScale& scale, const ImFont& font, float alpha,
              ImDrawList& list) {
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.48f;
    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const auto a = static_cast<int>(255.0f * std::clamp(alpha, 0.0f, 1.0f));
    const ImU32 ink = IM_COL32(230, 232, 238, a);
    const ImU32 red = IM_COL32(235, 60, 50, a);
    // The face takes nine tenths of the alpha. The product has to come before the division, as 9 /
    // 10 on its own is 0 in integers.
    list.AddCircleFilled(c, r, IM_COL32(16, 18, 24, a * 9 / 10), 48);
    list.AddCircle(c, r, ink, 48, std::max(r * 0.04f, 1.5f));
    // The sweep runs clockwise from lower left (135 degrees below the right) to lower right,
    // leaving the bottom open for the readout and the caption.
    constexpr float kStart = 0.75f * std::numbers::pi_v<float>;
    // The sweep is 270 degrees, so half the range puts the needle at 135 + 135 = 270 degrees,
    // which is straight up with y down.
    constexpr float kSweep = 1.5f * std::numbers::pi_v<float>;
    // At least one interval, so that the division by ticks below cannot be by zero.
    const int intervals = std::max(scale.intervals, 1);
    // Two steps an interval: even i is a long tick with a number, odd i the short one halfway.
    // Eight intervals run i from 0 to 16 and print nine numbers.
    const int ticks = intervals * 2;
    // A redFrom of 1 or more means no red arc, and no tick passes the red test below either. A
    // negative one colours the whole sweep.
    if (scale.redFrom < 1.0f) {
        list.PathArcTo(c, r * 0.86f, kStart + kSweep * std::max(scale.redFrom, 0.0f),
                       kStart + kSweep, 16);
        list.PathStroke(red, 0, std::max(r * 0.1f, 2.0f));
    }
    const float numberSize = std::max(r * 0.2f, 8.0f);
    for (int i = 0; i <= ticks; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(ticks);
        const float angle = kStart + kSweep * t;
        const float cosA = std::cos(angle);
        const float sinA = std::sin(angle);
        const bool major = i % 2 == 0;
        const float inner = r * (major ? 0.74f : 0.82f);
        // The test is strict, so a tick exactly at redFrom keeps the plain ink and the red ones
        // begin after it.
        list.AddLine({c.x + inner * cosA, c.y + inner * sinA},
                     {c.x + r * 0.92f * cosA, c.y + r * 0.92f * sinA},
                     t > scale.redFrom ? red : ink, std::max(r * (major ? 0.05f : 0.03f), 1.0f));
        if (!major) {
            continue;
        }
        // i is even here, so i / 2 is the number's index: with a step of 20, i = 6 gives 3 * 20 =
        // 60.
        const std::string number = std::to_string(i / 2 * scale.step);
        // AddText places text by its top left corner, so half of the measured size is taken off to
        // centre the number on its point of the circle.
        const ImVec2 size = font.CalcTextSizeA(numberSize, FLT_MAX, 0.0f, number.c_str());
        const float at = r * 0.56f;
        list.AddText(&font, numberSize,
                     {c.x + at * cosA - size.x * 0.5f, c.y + at * sinA - size.y * 0.5f}, ink,
                     number.c_str());
    }
    // Clamped so that a value past the end rests on the last tick and does not swing into the open
    // bottom.
    const float needle = kStart + kSweep * std::clamp(fraction, 0.0f, 1.0f);
    const ImU32 orange = IM_COL32(255, 153, 31, a);
    // The needle starts 0.15 of the radius behind the centre, which gives it a short tail; the hub
    // drawn next is 0.09 wide from the centre and leaves the tail's end showing.
    list.AddLine({c.x - r * 0.15f * std::cos(needle), c.y - r * 0.15f * std::sin(needle)},
                 {c.x + r * 0.84f * std::cos(needle), c.y + r * 0.84f * std::sin(needle)}, orange,
                 std::max(r * 0.05f, 1.5f));
    list.AddCircleFilled(c, r * 0.09f, orange, 16);
}

void DrawRevBar(const ImVec2& min, const ImVec2& max, float fraction, float alpha,
                ImDrawList& list) {
    constexpr int kLamps = 24;
    // The last lamps are the red of the dial's redline.
    constexpr int kFirstRed = 20;
    // Lamps 0 to 15 are green, 16 to 19 amber and 20 to 23 red, so amber begins above two thirds
    // of the range and red above five sixths. These limits are fixed and do not follow a
    // DialScale.
    constexpr int kFirstAmber = 16;
    const auto a = static_cast<int>(255.0f * std::clamp(alpha, 0.0f, 1.0f));
    const float width = max.x - min.x;
    const float height = max.y - min.y;
    list.AddRectFilled(min, max, IM_COL32(16, 18, 24, a * 9 / 10), height * 0.25f);
    // The smaller of the two shares, so the padding stays small in a bar that is narrow in either
    // direction.
    const float pad = std::min(height * 0.18f, width * 0.02f);
    const float pitch = (width - 2.0f * pad) / static_cast<float>(kLamps);
    // The gap is part of the pitch, and half of it comes off each side of a lamp, so the lamps
    // stay evenly spaced whatever the width.
    const float gap = pitch * 0.22f;
    // Rounds up, so a lamp lights as soon as its share of the range is entered. The small amount
    // taken off keeps rounding noise from lighting one too many: 0.5 gives 11.9999 and 12 lamps,
    // 0.51 gives 12.24 and 13 lamps, and 0 gives none.
    const int lit = static_cast<int>(std::ceil(std::clamp(fraction, 0.0f, 1.0f) * kLamps - 1e-4f));
    for (int i = 0; i < kLamps; ++i) {
        const bool on = i < lit;
        // Unlit lamps are drawn faintly, so the whole scale can be seen at rest. Red is tested
        // first because a red index would pass the amber test too.
        const ImU32 colour = i >= kFirstRed     ? IM_COL32(235, 60, 50, on ? a : a / 5)
                             : i >= kFirstAmber ? IM_COL32(255, 153, 31, on ? a : a / 5)
                                                : IM_COL32(120, 220, 140, on ? a : a / 6);
        const float x = min.x + pad + pitch * static_cast<float>(i);
        list.AddRectFilled({x + gap * 0.5f, min.y + pad}, {x + pitch - gap * 0.5f, max.y - pad},
                           colour, pitch * 0.15f);
    }
}

void DrawSteeringWheel(const ImVec2& min, const ImVec2& max, float turn, unsigned color,
                       unsigned accent, ImDrawList& list) {
    const Square s = SquareIn(min, max);
    const ImVec2 c = s.At(0.5f, 0.5f);
    // Full lock is drawn as a quarter turn: a turn of 1 gives 90 degrees clockwise and -0.5 gives
    // 45 degrees the other way. Values beyond -1..1 are clamped.
    const float angle = std::clamp(turn, -1.0f, 1.0f) * 0.5f * std::numbers::pi_v<float>;
    // A point at `radius` (a share of the side) in the direction `towards`, measured clockwise
    // from straight up, on the turned wheel.
    const auto spoke = [&](float towards, float radius) {
        // With a turn of 1, towards 0 becomes 90 degrees: the sine is 1 and the cosine 0, so the
        // mark from the top lands to the right of the centre.
        const float a = towards + angle;
        return ImVec2(c.x + s.Len(radius) * std::sin(a), c.y - s.Len(radius) * std::cos(a));
    };
    const ImU32 dark = IM_COL32(20, 22, 28, 160);
    list.AddCircleFilled(c, s.Len(0.46f), dark, 48);
    list.AddCircle(c, s.Len(0.4f), color, 48, s.Len(0.1f));
    const float half = 0.5f * std::numbers::pi_v<float>;
    // Spokes go left, right and down, which leaves the top to the mark. Their length of 0.36
    // reaches just past the ring's inner edge at 0.35, so no gap opens between them.
    for (const float towards : {-half, half, std::numbers::pi_v<float>}) {
        list.AddLine(c, spoke(towards, 0.36f), color, s.Len(0.08f));
    }
    list.AddCircleFilled(c, s.Len(0.12f), color, 20);
    // The mark at the top shows how far the wheel is turned.
    list.AddLine(spoke(0.0f, 0.33f), spoke(0.0f, 0.47f), accent, s.Len(0.08f));
}

// Tries the names in turn and returns at the first match. False means that nothing was added to
// the list, so the caller is free to draw something else for the name. The two colours are packed
// as IM_COL32 packs them.
bool DrawIcon(std::string_view sprite, const ImVec2& min, const ImVec2& max, unsigned color,
              unsigned accent, ImDrawList& list) {
    const Square s = SquareIn(min, max);
    const ImU32 dark = IM_COL32(20, 22, 28, 255);
    if (sprite == theme::kLockIcon) {
        // The shackle is the upper half of a circle, whose ends at x 0.3 and 0.7 are carried down
        // by two straight lines into the body, which starts at 0.48.
        list.PathArcTo(s.At(0.5f, 0.42f), s.Len(0.2f), std::numbers::pi_v<float>,
                       2.0f * std::numbers::pi_v<float>, 16);
        list.PathStroke(color, 0, s.Len(0.08f));
        Line(list, s, 0.3f, 0.42f, 0.3f, 0.5f, color, 0.08f);
        Line(list, s, 0.7f, 0.42f, 0.7f, 0.5f, color, 0.08f);
        Rect(list, s, 0.2f, 0.48f, 0.8f, 0.9f, color, 0.08f);
        list.AddCircleFilled(s.At(0.5f, 0.64f), s.Len(0.06f), dark, 12);
        Line(list, s, 0.5f, 0.66f, 0.5f, 0.78f, dark, 0.05f);
        return true;
    }
    if (sprite == theme::kCoinIcon) {
        // The coin has its own gold and takes just the alpha from color, out of its top byte: 0x80
        // gives 128 / 255, about 0.5.
        DrawCoin(s.At(0.5f, 0.5f), s.side, static_cast<float>((color >> 24) & 0xFFu) / 255.0f,
                 list);
        return true;
    }
    if (sprite == theme::kGarageIcon) {
        list.AddTriangleFilled(s.At(0.08f, 0.45f), s.At(0.5f, 0.1f), s.At(0.92f, 0.45f), color);
        Rect(list, s, 0.18f, 0.44f, 0.82f, 0.9f, color);
        for (int slat = 0; slat < 3; ++slat) {
            const float y = 0.58f + 0.1f * static_cast<float>(slat);
            Line(list, s, 0.3f, y, 0.7f, y, dark, 0.05f);
        }
        return true;
    }
    if (sprite == theme::kPlayIcon) {
        list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.42f), color, 32, s.Len(0.07f));
        list.AddTriangleFilled(s.At(0.4f, 0.3f), s.At(0.72f, 0.5f), s.At(0.4f, 0.7f), color);
        return true;
    }
    if (sprite == theme::kSettingsIcon) {
        Gear(list, s, color);
        return true;
    }
    if (sprite == theme::kVideoIcon) {
        Rect(list, s, 0.08f, 0.22f, 0.92f, 0.78f, color, 0.1f);
        list.AddTriangleFilled(s.At(0.42f, 0.36f), s.At(0.64f, 0.5f), s.At(0.42f, 0.64f), dark);
        return true;
    }
    if (sprite == theme::kBackIcon) {
        Line(list, s, 0.2f, 0.5f, 0.85f, 0.5f, color, 0.1f);
        list.AddTriangleFilled(s.At(0.1f, 0.5f), s.At(0.42f, 0.22f), s.At(0.42f, 0.78f), color);
        return true;
    }
    if (sprite == theme::kRimsIcon) {
        Rim(list, s, color, 5);
        return true;
    }
    if (sprite == theme::kTyresIcon) {
        // A stroke 0.2 wide on a radius of 0.33 covers 0.23 to 0.43, so the dark tread marks from
        // 0.26 to 0.42 stay inside the tyre.
        list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.33f), color, 32, s.Len(0.2f));
        for (int i = 0; i < 8; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 8.0f;
            Line(list, s, 0.5f + 0.26f * std::cos(a), 0.5f + 0.26f * std::sin(a),
                 0.5f + 0.42f * std::cos(a), 0.5f + 0.42f * std::sin(a), dark, 0.03f);
        }
        return true;
    }
    if (sprite == theme::kFitmentIcon) {
        // A cambered wheel with the arrows of its travel.
        const std::array<ImVec2, 4> wheel{s.At(0.3f, 0.18f), s.At(0.52f, 0.14f), s.At(0.62f, 0.86f),
                                          s.At(0.4f, 0.9f)};
        list.AddConvexPolyFilled(wheel.data(), static_cast<int>(wheel.size()), color);
        Line(list, s, 0.8f, 0.2f, 0.8f, 0.8f, accent, 0.05f);
        list.AddTriangleFilled(s.At(0.72f, 0.28f), s.At(0.8f, 0.14f), s.At(0.88f, 0.28f), accent);
        list.AddTriangleFilled(s.At(0.72f, 0.72f), s.At(0.8f, 0.86f), s.At(0.88f, 0.72f), accent);
        return true;
    }
    if (sprite == theme::kBodyPaintIcon) {
        // The empty part name matches no branch and gives the plain car; the drop is drawn
        // afterwards to lie on top of it.
        CarWithPart(list, s, "", color, accent);
        Drop(list, s, 0.82f, 0.28f, 0.1f, accent);
        return true;
    }
    if (sprite == theme::kRimPaintIcon) {
        Rim(list, s, color, 5);
        Drop(list, s, 0.8f, 0.3f, 0.12f, accent);
        return true;
    }
    if (sprite == theme::kFlagIcon) {
        Line(list, s, 0.22f, 0.1f, 0.22f, 0.92f, color, 0.07f);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                const float x = 0.26f + 0.15f * static_cast<float>(col);
                const float y = 0.14f + 0.13f * static_cast<float>(row);
                // Cells whose row and column add up to an even number take color, so neighbours
                // differ. Four by three cells of 0.15 by 0.13 fill the cloth from (0.26, 0.14) to
                // (0.86, 0.53).
                Rect(list, s, x, y, x + 0.15f, y + 0.13f, (row + col) % 2 == 0 ? color : dark);
            }
        }
        return true;
    }
    if (sprite == theme::kTrophyIcon) {
        // With y down, 0 to pi is the lower half of the circle, which makes the bowl. Its bottom
        // at 0.5 overlaps the stem that starts at 0.48.
        list.PathArcTo(s.At(0.5f, 0.2f), s.Len(0.3f), 0.0f, std::numbers::pi_v<float>, 16);
        list.PathFillConvex(color);
        Rect(list, s, 0.2f, 0.12f, 0.8f, 0.22f, color);
        Rect(list, s, 0.45f, 0.48f, 0.55f, 0.72f, color);
        Rect(list, s, 0.3f, 0.72f, 0.7f, 0.86f, color, 0.03f);
        return true;
    }
    // What follows the prefix selects the car part. A name with this prefix does not reach the
    // tests below, so an icon of that kind with a drawing of its own has to be tested above this
    // line.
    if (sprite.starts_with(theme::kIconPrefix)) {
        CarWithPart(list, s, sprite.substr(theme::kIconPrefix.size()), color, accent);
        return true;
    }
    if (sprite == theme::kSteeringWheel) {
        DrawSteeringWheel(min, max, 0.0f, color, accent, list);
        return true;
    }
    if (sprite == theme::kArrowLeft || sprite == theme::kArrowRight) {
        const bool left = sprite == theme::kArrowLeft;
        // The two sets of values mirror each other about 0.5, so one triangle serves both
        // directions.
        const float tip = left ? 0.18f : 0.82f;
        const float back = left ? 0.72f : 0.28f;
        list.AddTriangleFilled(s.At(tip, 0.5f), s.At(back, 0.18f), s.At(back, 0.82f), color);
        return true;
    }
    if (sprite == theme::kPedalThrottle || sprite == theme::kPedalBrake) {
        const bool throttle = sprite == theme::kPedalThrottle;
        // The throttle is 0.4 wide and the brake 0.64, a difference in shape that tells them apart
        // when both have the same colour.
        Rect(list, s, throttle ? 0.3f : 0.18f, 0.1f, throttle ? 0.7f : 0.82f, 0.9f, color, 0.08f);
        for (int rib = 0; rib < 4; ++rib) {
            const float y = 0.24f + 0.17f * static_cast<float>(rib);
            Line(list, s, throttle ? 0.38f : 0.26f, y, throttle ? 0.62f : 0.74f, y, dark, 0.04f);
        }
        return true;
    }
    if (sprite == theme::kHandbrake) {
        Line(list, s, 0.3f, 0.85f, 0.7f, 0.2f, color, 0.14f);
        list.AddCircleFilled(s.At(0.7f, 0.2f), s.Len(0.1f), accent, 16);
        Rect(list, s, 0.15f, 0.82f, 0.55f, 0.92f, color, 0.03f);
        return true;
    }
    if (sprite == theme::kJoystickRing) {
        // A ring with a mark at each of its four ways, on a dark, see-through face.
        list.AddCircleFilled(s.At(0.5f, 0.5f), s.Len(0.48f), IM_COL32(20, 22, 28, 110), 48);
        list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.46f), color, 48, s.Len(0.03f));
        list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.2f), IM_COL32(255, 255, 255, 40), 32,
                       s.Len(0.015f));
        for (const auto& [x, y] : {std::pair{0.5f, 0.1f}, std::pair{0.5f, 0.9f},
                                   std::pair{0.1f, 0.5f}, std::pair{0.9f, 0.5f}}) {
            list.AddCircleFilled(s.At(x, y), s.Len(0.025f), color, 8);
        }
        return true;
    }
    if (sprite == theme::kJoystickKnob) {
        list.AddCircleFilled(s.At(0.5f, 0.5f), s.Len(0.48f), color, 32);
        list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.46f), accent, 32, s.Len(0.06f));
        list.AddCircleFilled(s.At(0.42f, 0.4f), s.Len(0.14f), IM_COL32(255, 255, 255, 70), 16);
        return true;
    }
    if (sprite == theme::kTouchPad) {
        // A see-through pad: its frame and a four-way hint of the swipe in the middle.
        list.AddRectFilled(min, max, IM_COL32(20, 22, 28, 60), s.Len(0.06f));
        // The frame follows the whole box and not the centred square, as a pad may be wider than
        // it is tall. Line width and rounding still come from the square's side.
        list.AddRect(min, max, IM_COL32(255, 255, 255, 70), s.Len(0.06f), 0, s.Len(0.012f));
        const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
        const float r = s.Len(0.16f);
        const ImU32 hint = IM_COL32(255, 255, 255, 90);
        list.AddCircle(c, r * 0.35f, hint, 16, s.Len(0.012f));
        for (int way = 0; way < 4; ++way) {
            const float a = 0.5f * std::numbers::pi_v<float> * static_cast<float>(way);
            const ImVec2 d{std::cos(a), std::sin(a)};
            // n is d turned by a quarter, so stepping along it both ways from the base gives the
            // arrowhead's back corners. For way 0, d is (1, 0) and n is (0, 1): the tip lies at r
            // to the right and the corners at 0.7 r, 0.2 r above and below.
            const ImVec2 n{-d.y, d.x};
            const ImVec2 tip{c.x + d.x * r, c.y + d.y * r};
            const ImVec2 base{c.x + d.x * r * 0.7f, c.y + d.y * r * 0.7f};
            list.AddTriangleFilled(tip, {base.x + n.x * r * 0.2f, base.y + n.y * r * 0.2f},
                                   {base.x - n.x * r * 0.2f, base.y - n.y * r * 0.2f}, hint);
        }
        return true;
    }
    if (sprite == theme::kArrowUp || sprite == theme::kArrowDown) {
        const bool up = sprite == theme::kArrowUp;
        const float tip = up ? 0.18f : 0.82f;
        const float back = up ? 0.72f : 0.28f;
        list.AddTriangleFilled(s.At(0.5f, tip), s.At(0.82f, back), s.At(0.18f, back), color);
        return true;
    }
    if (sprite == theme::kClimb || sprite == theme::kDescend) {
        // A double chevron over a line: the ground it rises from or sinks to.
        const bool up = sprite == theme::kClimb;
        for (const float at : {0.3f, 0.52f}) {
            // The descending form takes the same heights from 1, which turns the picture upside
            // down: for 0.3 the tip and ends go from 0.3 and 0.48 to 0.7 and 0.52.
            const float tip = up ? at : 1.0f - at;
            const float back = up ? at + 0.18f : 1.0f - at - 0.18f;
            Line(list, s, 0.22f, back, 0.5f, tip, color, 0.08f);
            Line(list, s, 0.5f, tip, 0.78f, back, color, 0.08f);
        }
        Line(list, s, 0.2f, up ? 0.86f : 0.14f, 0.8f, up ? 0.86f : 0.14f, accent, 0.06f);
        return true;
    }
    if (sprite == theme::kToggleOn || sprite == theme::kToggleOff) {
        const bool on = sprite == theme::kToggleOn;
        if (on) {
            list.AddCircleFilled(s.At(0.5f, 0.5f), s.Len(0.4f), accent, 24);
            // The tick is two dark strokes that meet at (0.45, 0.66), drawn after the disc so that
            // they show on it.
            Line(list, s, 0.3f, 0.52f, 0.45f, 0.66f, dark, 0.08f);
            Line(list, s, 0.45f, 0.66f, 0.72f, 0.36f, dark, 0.08f);
        } else {
            list.AddCircle(s.At(0.5f, 0.5f), s.Len(0.36f), color, 24, s.Len(0.07f));
        }
        return true;
    }
    if (sprite == theme::kDroneIcon) {
        // Seen from above: a body, four arms and four rotors.
        for (const auto& [x, y] : {std::pair{0.22f, 0.22f}, std::pair{0.78f, 0.22f},
                                   std::pair{0.22f, 0.78f}, std::pair{0.78f, 0.78f}}) {
            Line(list, s, 0.5f, 0.5f, x, y, color, 0.07f);
            list.AddCircle(s.At(x, y), s.Len(0.16f), color, 20, s.Len(0.04f));
        }
        // Drawn after the arms to cover the point where the four of them meet.
        Rect(list, s, 0.38f, 0.38f, 0.62f, 0.62f, color, 0.05f);
        list.AddCircleFilled(s.At(0.5f, 0.5f), s.Len(0.05f), accent, 10);
        return true;
    }
    if (sprite == theme::kDoorIcon) {
        // A car door swung open from its hinge at the left.
        const std::array<ImVec2, 4> door{s.At(0.2f, 0.18f), s.At(0.62f, 0.3f), s.At(0.62f, 0.9f),
                                         s.At(0.2f, 0.82f)};
        list.AddConvexPolyFilled(door.data(), static_cast<int>(door.size()), color);
        const std::array<ImVec2, 3> glass{s.At(0.25f, 0.24f), s.At(0.57f, 0.34f),
                                          s.At(0.25f, 0.48f)};
        list.AddConvexPolyFilled(glass.data(), static_cast<int>(glass.size()), dark);
        Line(list, s, 0.45f, 0.6f, 0.56f, 0.62f, accent, 0.05f);
        Line(list, s, 0.2f, 0.18f, 0.2f, 0.82f, accent, 0.05f);
        return true;
    }
    if (sprite == theme::kTilt) {
        // A phone held sideways, tipped, with the arc of the tilt.
        const float a = 0.2f;
        const ImVec2 c = s.At(0.5f, 0.56f);
        const float hw = s.Len(0.36f);
        const float hh = s.Len(0.18f);
        // Turns an offset from the phone's centre by a, 0.2 radians or about 11 degrees, clockwise
        // on the screen. Offsets are in pixels, which is why hw and hh went through Len first.
        const auto corner = [&](float x, float y) {
            return ImVec2(c.x + x * std::cos(a) - y * std::sin(a),
                          c.y + x * std::sin(a) + y * std::cos(a));
        };
        const std::array<ImVec2, 4> phone{corner(-hw, -hh), corner(hw, -hh), corner(hw, hh),
                                          corner(-hw, hh)};
        list.AddConvexPolyFilled(phone.data(), static_cast<int>(phone.size()), color);
        // A quarter circle centred low, at 0.9, with a radius of 0.7: its top comes to 0.2, above
        // the phone's highest corner at about 0.31.
        list.PathArcTo(s.At(0.5f, 0.9f), s.Len(0.7f), -0.75f * std::numbers::pi_v<float>,
                       -0.25f * std::numbers::pi_v<float>, 16);
        list.PathStroke(accent, 0, s.Len(0.04f));
        return true;
    }
    return false;
}

} // namespace app::window
