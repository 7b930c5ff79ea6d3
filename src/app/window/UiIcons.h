#pragma once

#include "content/ui/Theme.h"

#include <string_view>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace app::window {

/// The interface's icons, drawn as shapes so they scale with the window and need no pictures.
/// Each takes the sprite name an image carries (content/ui/Theme.h lists them) and draws into
/// the square centred in the box from `min` to `max`, in `color` (an ImGui colour, alpha
/// included) with the accent where an icon marks one part of itself.
///
/// Returns false for a sprite name that is not one of them; nothing is drawn then.
bool DrawIcon(std::string_view sprite, const ImVec2& min, const ImVec2& max, unsigned color,
              unsigned accent, ImDrawList& list);

/// A coin of `size` pixels centred at `centre`: the glyph the interface shows beside money.
void DrawCoin(const ImVec2& centre, float size, float alpha, ImDrawList& list);

/// A round dial in the box: face, the ticks and numbers of `scale` (in `font`), and a needle at
/// `fraction` (0..1) of its sweep. Used for the speedometer and the rev counter.
void DrawDial(const ImVec2& min, const ImVec2& max, float fraction,
              const content::ui::theme::DialScale& scale, const ImFont& font, float alpha,
              ImDrawList& list);

/// The rev bar in the box: a row of lamps, lit up to `fraction` (0..1), the last ones red.
void DrawRevBar(const ImVec2& min, const ImVec2& max, float fraction, float alpha,
                ImDrawList& list);

/// The on-screen steering wheel in the square centred in the box, turned by `turn` (-1 full
/// left .. 1 full right, a quarter turn each way).
void DrawSteeringWheel(const ImVec2& min, const ImVec2& max, float turn, unsigned color,
                       unsigned accent, ImDrawList& list);

} // namespace app::window
