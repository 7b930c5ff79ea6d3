/*
 * Judges the interface as plain rectangles and font advances, without drawing it. LayoutFaults
 * takes the elements CollectUi finds, drops the clear ones, checks the rest against the screen
 * edges and hands their labels to CheckLabel, which measures them through FontMetrics. Elements
 * that take input are then hit-tested at their centre, and those that win their own test are
 * compared in pairs for overlap. The checks append to one list of faults, which comes back empty
 * when nothing is wrong.
 */
#include "content/LayoutCheck.h"

#include "app/window/UiLayout.h"
#include "content/ui/Theme.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace content::test {

namespace {

constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
// Sub-pixel slack: areas are sums of floats.
constexpr float kSlack = 0.5f;
// Labels smaller than this are hard to read on a phone.
constexpr int kSmallestText = 22;

// The next code point of UTF-8 `text` from `at` (advanced past it); U+FFFD for a broken byte.
int NextCodePoint(std::string_view text, std::size_t& at) {
    // `at` must lie inside the text. It moves before any return, so a caller's loop gets past a
    // broken byte too.
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = 0;
    int cp = 0;
    if (lead < 0x80u) {
        return lead;
    } else if ((lead & 0xE0u) == 0xC0u) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0u) == 0xE0u) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8u) == 0xF0u) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    // Each further byte adds six bits: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416. A sequence
    // cut off by the end of the text stops there instead of reading beyond it.
    for (; extra > 0 && at < text.size(); --extra) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return cp;
}

// Climbs from the object to its root and puts each parent's name in front, which gives the form
// playtest scripts use, such as Canvas/Menu/Play.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up != nullptr;
         up = up->parent()) {
        path = up->gameObject().name() + "/" + path;
    }
    return path;
}

// The climb starts at `inner` itself, so an object holds itself. Objects are compared by address,
// as names may repeat.
bool Holds(const engine::GameObject& outer, const engine::GameObject& inner) {
    for (const engine::Transform* up = &inner.transform(); up != nullptr; up = up->parent()) {
        if (&up->gameObject() == &outer) {
            return true;
        }
    }
    return false;
}

// Whether a window (an image that takes the pointer) between `top` and the nearest parent it
// shares with `below` covers `point`: then `below` is under that window, not under a stray widget.
bool UnderWindow(const engine::GameObject& top, const engine::GameObject& below,
                 const engine::Vector2& point) {
    for (const engine::Transform* up = &top.transform(); up != nullptr; up = up->parent()) {
        const engine::GameObject& object = up->gameObject();
        // This test comes before the image test: a panel that holds both objects may well cover
        // the point, but it is their common background and not a window over `below`.
        if (Holds(object, below)) {
            return false;
        }
        const auto* image = object.GetComponent<engine::Image>();
        // An image on a Selectable is a widget in its own right, so it does not excuse covering
        // another one.
        if (image != nullptr && image->enabled() && image->raycastTarget() &&
            object.GetComponent<engine::Selectable>() == nullptr) {
            const engine::UiRect::Area area = engine::UiRect::ScreenArea(object);
            if (point.x >= area.min.x && point.y >= area.min.y &&
                point.x <= area.min.x + area.size.x && point.y <= area.min.y + area.size.y) {
                return true;
            }
        }
    }
    return false;
}

// On each axis the shared length is the nearer far edge minus the farther near edge: spans 0 to
// 100 and 90 to 200 share 10, touching spans share 0, and spans apart give a negative number. Both
// axes must pass, since widgets side by side share their whole height.
bool Overlap(const engine::UiRect::Area& a, const engine::UiRect::Area& b) {
    const float x = std::min(a.min.x + a.size.x, b.min.x + b.size.x) - std::max(a.min.x, b.min.x);
    const float y = std::min(a.min.y + a.size.y, b.min.y + b.size.y) - std::max(a.min.y, b.min.y);
    return x > kSlack && y > kSlack;
}

std::string Describe(const engine::UiRect::Area& area) {
    std::ostringstream out;
    out << "(" << area.min.x << ", " << area.min.y << ") " << area.size.x << " x " << area.size.y;
    return out.str();
}

// The lines `text` takes in a box `width` wide: wrapped at spaces, a word wider than the box
// counted as overflowing.
struct Wrapped {
    int lines = 0;
    float widest = 0.0f;
};

Wrapped Wrap(std::string_view text, float pixels, float width, const FontMetrics& font) {
    Wrapped result;
    std::size_t lineStart = 0;
    // With `<=`, an empty text still counts as one line, and so does the empty line after a final
    // newline.
    while (lineStart <= text.size()) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        float used = 0.0f;
        ++result.lines;
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t space = std::min(line.find(' ', at), line.size());
            const float word = font.Width(line.substr(at, space - at), pixels);
            const float gap = used > 0.0f ? font.Width(" ", pixels) : 0.0f;
            // The first word of a line is never moved down, however wide. Without that condition a
            // word too long for the box would count a blank line before it; this way it shows up
            // in `widest`.
            if (used > 0.0f && used + gap + word > width) {
                ++result.lines;
                used = word;
            } else {
                used += gap + word;
            }
            result.widest = std::max(result.widest, used);
            at = space + 1;
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

// Size and fit are judged separately, so one label can add two faults. An empty label needs no
// room and is passed over.
void CheckLabel(const app::window::UiElement& element, const engine::Text& label,
                const FontMetrics& font, std::vector<std::string>& faults) {
    const std::string& text = label.text();
    if (text.empty()) {
        return;
    }
    const std::string path = PathOf(*element.object);
    const auto pixels = static_cast<float>(label.fontSize());
    if (label.fontSize() < kSmallestText) {
        faults.push_back(path + ": text \"" + text + "\" at " + std::to_string(label.fontSize()) +
                         " px is too small to read");
    }
    const float width = element.area.size.x;
    const float height = element.area.size.y;
    Wrapped wrapped;
    // A sum of money is one line that does not wrap: its last two bytes are left out of the
    // measured text and the coin's width is added in their place. At 40 px the gap before the coin
    // is 10 px, and a coin without digits gets no gap.
    if (ui::theme::IsMoney(text)) {
        const std::string_view digits(text.data(), text.size() - 2);
        wrapped.lines = 1;
        wrapped.widest = font.Width(digits, pixels) + (digits.empty() ? 0.0f : 0.25f * pixels) +
                         ui::theme::kCoinWidthEm * pixels;
    } else {
        wrapped = Wrap(text, pixels, width, font);
    }
    // A line is as high as the font size: three lines at 30 px need 90, which a box of 89.5 still
    // passes and one of 89 does not.
    if (wrapped.widest > width + kSlack ||
        static_cast<float>(wrapped.lines) * pixels > height + kSlack) {
        std::ostringstream out;
        out << path << ": \"" << text << "\" needs " << wrapped.widest << " x "
            << static_cast<float>(wrapped.lines) * pixels << " px (" << wrapped.lines
            << " lines) in a box of " << width << " x " << height;
        faults.push_back(out.str());
    }
}

} // namespace

// Defined here so that the header does not need stb_truetype.
struct FontMetrics::Font {
    stbtt_fontinfo info;
};

// stb_truetype keeps a pointer into `data_` instead of copying it, so the bytes must stay
// unchanged for as long as `font_` is used. A file that cannot be opened leaves `data_` empty, and
// `font_` then stays null.
FontMetrics::FontMetrics(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto font = std::make_unique<Font>();
    if (!data_.empty() && stbtt_InitFont(&font->info, data_.data(),
                                         stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0) {
        font_ = std::move(font);
    }
}

// Must stand after the definition of Font, because unique_ptr needs the complete type to delete
// it.
FontMetrics::~FontMetrics() = default;

// Without a font each text measures 0 and would seem to fit, so callers check loaded() first.
float FontMetrics::Width(std::string_view text, float pixels) const {
    if (font_ == nullptr) {
        return 0.0f;
    }
    // The window's text layer sizes a font by its full height, ascent to descent, and places
    // glyphs by their advances without kerning; so do we.
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, pixels);
    float width = 0.0f;
    std::size_t at = 0;
    while (at < text.size()) {
        int advance = 0;
        // Advances come in font units and `scale` turns them into pixels: 1000 units at a scale of
        // 0.02 are 20 px. NextCodePoint moves `at`, which is what ends the loop.
        stbtt_GetCodepointHMetrics(&font_->info, NextCodePoint(text, at), &advance, nullptr);
        width += static_cast<float>(advance) * scale;
    }
    return width;
}

namespace {

bool FillsTheScreen(const engine::UiRect::Area& area) {
    return area.min.x <= kSlack && area.min.y <= kSlack &&
           area.min.x + area.size.x >= kScreenWidth - kSlack &&
           area.min.y + area.size.y >= kScreenHeight - kSlack;
}

} // namespace

std::vector<std::string> LayoutFaults(const engine::Engine& engine, const FontMetrics& font) {
    std::vector<std::string> faults;
    // `pressable` below points into this vector, so it must be filled completely before the first
    // pointer is taken. HitTest gets the same list, so a clear element cannot take a press.
    std::vector<app::window::UiElement> shown;
    for (const app::window::UiElement& element : app::window::CollectUi(engine)) {
        if (element.alpha > 0.01f) {
            shown.push_back(element);
        }
    }

    std::vector<const app::window::UiElement*> pressable;
    for (const app::window::UiElement& element : shown) {
        const engine::GameObject& object = *element.object;
        const engine::UiRect::Area& area = element.area;
        if (area.min.x < -kSlack || area.min.y < -kSlack ||
            area.min.x + area.size.x > kScreenWidth + kSlack ||
            area.min.y + area.size.y > kScreenHeight + kSlack) {
            faults.push_back(PathOf(object) + ": lies off the screen at " + Describe(area));
        }
        for (const engine::Text* label : object.GetComponents<engine::Text>()) {
            if (label->enabled()) {
                CheckLabel(element, *label, font, faults);
            }
        }
        // The edge and label checks above apply to whatever is shown; from here on only widgets
        // that can take a press now matter.
        if (!app::window::HandlesPointer(object) || !engine::UiInput::CanReceiveInput(object)) {
            continue;
        }
        const app::window::Hit hit = app::window::HitTest(shown, area.Center());
        if (hit.receiver == &object) {
            // Only a widget that wins at its own centre goes on to the overlap check, so one under
            // an open window is not compared with the window's buttons.
            pressable.push_back(&element);
        } else if (hit.receiver != nullptr && !Holds(*hit.receiver, object) &&
                   !Holds(object, *hit.receiver) &&
                   !UnderWindow(*hit.receiver, object, area.Center())) {
            faults.push_back(PathOf(object) + ": covered by " + PathOf(*hit.receiver) +
                             ", so it cannot be pressed");
        }
        // Otherwise a window above it takes the pointer: not pressable now, not a fault.
    }

    for (std::size_t i = 0; i < pressable.size(); ++i) {
        for (std::size_t j = i + 1; j < pressable.size(); ++j) {
            const engine::GameObject& a = *pressable[i]->object;
            const engine::GameObject& b = *pressable[j]->object;
            // A surface over the whole screen under the rest (the drag that looks around) takes
            // the pointer only where no widget lies: it overlaps nothing.
            if (FillsTheScreen(pressable[i]->area)) {
                continue;
            }
            // Finds what the centre test misses: buttons 100 wide at x = 0 and x = 80 both win at
            // their centres, 50 and 130, yet share 20 px. Nested widgets are meant to overlap.
            if (!Holds(a, b) && !Holds(b, a) && Overlap(pressable[i]->area, pressable[j]->area)) {
                faults.push_back(PathOf(a) + " " + Describe(pressable[i]->area) + " overlaps " +
                                 PathOf(b) + " " + Describe(pressable[j]->area));
            }
        }
    }
    return faults;
}

} // namespace content::test
