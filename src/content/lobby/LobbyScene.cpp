/*
 * Creates the canvas, the 3D root and the hidden loading overlay, then runs the section builders,
 * which hand objects on through one local LobbyParts.
 */
#include "content/lobby/LobbyParts.h"
#include "engine/runtime/Engine.h"

namespace content::lobby {

void BuildLobbyScene(engine::Engine& engine, const std::vector<cars::CarPaint>& carPaints) {
    LobbyParts parts(engine);
    parts.carPaints = &carPaints;
    parts.canvas =
        &ui::Panel(engine, nullptr, "Canvas", {{0.0f, 0.0f}, {1920.0f, 1080.0f}})->transform();
    parts.world = &engine.CreateObject("Showroom")->transform();
    parts.loading = ui::Panel(engine, parts.canvas, "Loading", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    ui::TranslatedLabel(engine, &parts.loading->transform(), "Caption", "Загрузка...", "Loading...",
                        parts.texts, {{0.0f, 0.0f}, {600.0f, 80.0f}});
    parts.loading->SetActive(false);

    BuildShowroom(parts);
    BuildLobbyPaint(parts);
    // Moves showroomPanel into the garage page, so the showroom must already be built.
    BuildLobbyScreen(parts);
    BuildSwipeMenus(parts);
    // Run before the lobby screen, this would find adsLeftLabel null and silently skip it.
    BuildAdManager(parts);
    BuildRankedMenu(parts);
    BuildStatistics(parts);
    BuildSettings(parts);
}

} // namespace content::lobby
