#include "content/lobby/LobbyParts.h"
#include "content/ui/PanelIntro.h"
#include "content/ui/Theme.h"
#include "content/ui/UiBuilder.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/SavedKeys.h"
#include "kit/levels/StatisticsPanel.h"

#include <string>
#include <string_view>

// The play page's statistics: a button beside the ranked run opens a panel over the page with
// the parking levels' counters, each read from the store as the panel opens.

namespace content::lobby {

namespace {

struct StatRow {
    const char* name;
    std::string_view key;
    const char* russian;
    const char* english;
};

constexpr StatRow kRows[] = {
    {"Passed", game::state::TotalPassed.name, "Уровней завершено", "Levels finished"},
    {"Failed", game::state::TotalFailed.name, "Уровней провалено", "Levels failed"},
    {"Collisions", game::state::TotalCollisions.name, "Столкновений", "Collisions"},
    {"PassedLevels", game::state::PassedLevels.name, "Новых уровней пройдено", "New levels passed"},
    {"LevelXP", game::state::LevelXP.name, "Опыт за уровни", "Level experience"},
};

} // namespace

void BuildStatistics(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* page = parts.canvas->Find("Pages/Play");
    if (page == nullptr) {
        engine.log().Error("Lobby: no play page (Canvas/Pages/Play) for the statistics");
        return;
    }
    engine::Button* open = ui::CaptionedButton(parts, page, "Statistics", "Статистика",
                                               "Statistics", {{680.0f, -100.0f}, {440.0f, 100.0f}});

    // Above the rest of the page, so that the open panel covers it.
    engine::Image* backdrop =
        ui::Picture(engine, page, "StatisticsPanel", {{0.0f, -40.0f}, {1100.0f, 760.0f}});
    backdrop->SetColor(ui::theme::kPanel);
    backdrop->gameObject().AddComponent<ui::PanelIntro>();
    engine::Transform* panel = &backdrop->transform();
    ui::StyleText(*ui::TranslatedLabel(engine, panel, "Title", "Статистика", "Statistics",
                                       parts.texts, {{0.0f, 300.0f}, {900.0f, 80.0f}}),
                  ui::theme::kHeading, ui::theme::kText);

    auto* stats = backdrop->gameObject().AddComponent<kit::levels::StatisticsPanel>();
    constexpr float kRowHeight = 90.0f;
    float y = 180.0f;
    for (const StatRow& row : kRows) {
        engine::GameObject* line =
            ui::Panel(engine, panel, row.name, {{0.0f, y}, {960.0f, kRowHeight}});
        ui::TranslatedLabel(engine, &line->transform(), "Caption", row.russian, row.english,
                            parts.texts, {{-170.0f, 0.0f}, {600.0f, 70.0f}});
        engine::Text* value =
            ui::Label(engine, &line->transform(), "Value", "0", {{320.0f, 0.0f}, {300.0f, 70.0f}});
        value->SetFontSize(ui::theme::kPriceText);
        value->SetColor(ui::theme::kAccent);
        stats->rows.push_back({std::string(row.key), value});
        y -= kRowHeight;
    }

    engine::Button* back = ui::CaptionedButton(parts, panel, "Back", "Назад", "Back",
                                               {{0.0f, -310.0f}, {300.0f, 80.0f}});
    ui::ShowOnClick(open, &backdrop->gameObject(), true);
    ui::ShowOnClick(back, &backdrop->gameObject(), false);
    // The level strip scrolls its cards above the page; it makes way while the panel is open.
    if (engine::Transform* strip = page->Find("Levels")) {
        ui::ShowOnClick(open, &strip->gameObject(), false);
        ui::ShowOnClick(back, &strip->gameObject(), true);
    }
    backdrop->gameObject().SetActive(false);
    // The ranked-run menu covers the page, the statistics button too, when it opens.
    if (engine::Transform* ranked = page->Find("RankedMenu")) {
        ranked->SetAsLastSibling();
    }
}

} // namespace content::lobby
