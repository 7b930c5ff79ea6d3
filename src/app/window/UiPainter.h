#pragma once

#include "app/window/UiLayout.h"

#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace engine {
class GameObject;
}

namespace app::window {

/// Draws the interface's widget models with Dear ImGui's draw lists. The widgets' state lives
/// in the engine's components; this only turns it into shapes and text, each element in its
/// area scaled from the reference screen, faded by its opacity groups.
///
/// Per element, in this order: its images (a button's face, tinted while pressed, hovered or
/// not interactable), its widget (a slider's track and handle, a toggle's box, a scrollbar's
/// handle, a colour picker's square and hue strip), then its labels, centred in the area and
/// wrapped to its width.
class UiPainter {
public:
    /// The font the labels are drawn with, with Latin and Cyrillic glyphs.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// Adds the fonts to the current ImGui context's atlas (before its first frame). Without
    /// the font file, labels fall back to ImGui's own font (no Cyrillic): false with the reason.
    bool LoadFonts(std::string& whyNot);

    /// Draws `elements` (in their order) onto `list`. `hovered` is the widget under the mouse,
    /// drawn a shade darker; null for none.
    void Paint(const std::vector<UiElement>& elements, const ScreenMapping& mapping,
               ImDrawList& list, const engine::GameObject* hovered) const;

    /// Where a notice's band stands: its top edge as a share of the window's height.
    static constexpr float kUpperNotice = 0.04f;
    static constexpr float kLowerNotice = 0.16f;

    /// Draws `text` on a dark band across the top of a window of `width` x `height`, over the
    /// interface: a message from the game itself rather than from a scene. `opacity` fades it.
    void PaintNotice(std::string_view text, float opacity, int width, int height, ImDrawList& list,
                     float top = kUpperNotice) const;

private:
    /// The baked font closest above `pixels`, else the largest.
    ImFont* FontFor(float pixels) const;

    std::vector<ImFont*> fonts_; // ascending sizes
};

} // namespace app::window
