#include "content/common/LevelCards.h"
#include "content/lobby/LobbyParts.h"
#include "content/ui/PanelIntro.h"
#include "content/ui/Theme.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "game/lobby/LevelSelect.h"
#include "game/lobby/MainMenu.h"
#include "game/lobby/ScriptForLvl.h"

#include <string>

// How the player sets off from the lobby's play page: the ranked-run menu (the traffic of the
// next run, summer and winter), the level chooser on the cards of the level strip, the rank
// display, and the quit button of the settings page. The four components sit on "Canvas/Modes",
// which has no look and is never hidden, so the chooser's locks and the rank are set as the
// lobby opens, while the play page is still closed.

namespace content::lobby {

namespace {

constexpr engine::Color kBackdrop{0.05f, 0.06f, 0.08f, 0.97f};
constexpr engine::Color kRedBadge{0.85f, 0.12f, 0.1f, 1.0f};
constexpr engine::Color kYellowBadge{1.0f, 0.85f, 0.1f, 1.0f};

// The ranked sliders' range: no traffic up to a dense pass.
constexpr float kMaxRankedTraffic = 50.0f;

struct Caption {
    const char* russian;
    const char* english;
};

engine::GameObject* AddCaption(LobbyParts& parts, engine::Transform* parent,
                               const std::string& name, Caption text, const ui::Rect& rect) {
    return ui::TranslatedLabel(parts.engine, parent, name, text.russian, text.english, parts.texts,
                               rect);
}

// A button that shows one object and hides another, as a scene's own click binding does.
void ShowOnClick(engine::Button* button, engine::GameObject* show, engine::GameObject* hide) {
    button->onClick.AddListener(engine::Ref<engine::Object>(button),
                                [showRef = engine::Ref<engine::GameObject>(show),
                                 hideRef = engine::Ref<engine::GameObject>(hide)] {
                                    showRef->SetActive(true);
                                    hideRef->SetActive(false);
                                });
}

// One season of the ranked menu: caption, traffic label and slider, start button.
struct Season {
    engine::Slider* slider;
    engine::Text* count;
    engine::Button* start;
};

Season BuildSeason(LobbyParts& parts, engine::Transform* menu, const std::string& name, float x,
                   Caption title, Caption hint) {
    engine::Engine& engine = parts.engine;
    engine::Transform* area =
        &ui::Panel(engine, menu, name, {{x, -10.0f}, {700.0f, 520.0f}})->transform();
    AddCaption(parts, area, "Caption", title, {{0.0f, 210.0f}, {600.0f, 70.0f}});
    AddCaption(parts, area, "Hint", hint, {{0.0f, 150.0f}, {660.0f, 50.0f}});
    AddCaption(parts, area, "TrafficCaption", {"Машин в потоке:", "Traffic cars:"},
               {{-60.0f, 70.0f}, {360.0f, 60.0f}});
    // The label starts as the slider does; the menu writes it on every move.
    engine::Text* count = ui::Label(engine, area, "Count", "0", {{170.0f, 70.0f}, {120.0f, 60.0f}});
    engine::Slider* slider = ui::Slider(engine, area, "Slider", 0.0f, kMaxRankedTraffic, true, 0.0f,
                                        {{0.0f, -20.0f}, {560.0f, 40.0f}});
    engine::Button* start = ui::CaptionedButton(parts, area, "Start", "Старт", "Start",
                                                {{0.0f, -150.0f}, {320.0f, 100.0f}});
    return {slider, count, start};
}

template <class Operation>
void OnSlide(engine::Slider* slider, game::ChangeTrafficRank* menu, Operation operation) {
    slider->onValueChanged.AddListener(
        engine::Ref<engine::Object>(menu),
        [handle = engine::Ref<game::ChangeTrafficRank>(menu), operation](float) {
            if (game::ChangeTrafficRank* live = handle.Get()) {
                (live->*operation)();
            }
        });
}

// The ranked-run panel: it takes the place of the level strip while open.
void BuildRankedPanel(LobbyParts& parts, engine::Transform* page, engine::GameObject* levels,
                      game::ChangeTrafficRank& ranked) {
    engine::Engine& engine = parts.engine;
    engine::Image* backdrop =
        ui::Picture(engine, page, "RankedMenu", {{0.0f, -40.0f}, {1600.0f, 860.0f}});
    backdrop->SetColor(ui::theme::kPanel);
    backdrop->gameObject().AddComponent<ui::PanelIntro>();
    engine::Transform* menu = &backdrop->transform();
    AddCaption(parts, menu, "Title", {"Рейтинговый заезд по перевалу", "Ranked mountain pass run"},
               {{0.0f, 350.0f}, {1000.0f, 80.0f}});

    const Season summer = BuildSeason(parts, menu, "Summer", -400.0f, {"Лето", "Summer"},
                                      {"Сухой асфальт", "Dry tarmac"});
    const Season winter = BuildSeason(parts, menu, "Winter", 400.0f, {"Зима", "Winter"},
                                      {"Снег и скользкая дорога", "Snow and a slippery road"});
    ranked.SliderForTraffic = summer.slider;
    ranked.trafficCount = summer.count;
    ranked.SliderForTrafficWinter = winter.slider;
    ranked.trafficCountWinter = winter.count;
    OnSlide(summer.slider, &ranked, &game::ChangeTrafficRank::ChangeTrafficCount);
    OnSlide(winter.slider, &ranked, &game::ChangeTrafficRank::ChangeTrafficCountWinter);
    ui::OnClick(summer.start, &ranked, &game::ChangeTrafficRank::GoPlayRanked);
    ui::OnClick(winter.start, &ranked, &game::ChangeTrafficRank::GoPlayRankedWinter);

    engine::Button* back = ui::CaptionedButton(parts, menu, "Back", "Назад", "Back",
                                               {{0.0f, -360.0f}, {300.0f, 80.0f}});
    ShowOnClick(back, levels, &backdrop->gameObject());

    ranked.Panell = &backdrop->gameObject();
    ranked.PanellScrit = levels;
    backdrop->gameObject().SetActive(false);
}

// The level chooser on the strip's cards: card i is level i.
void BindLevelCards(LobbyParts& parts, engine::Transform* strip, game::LevelSelect& chooser) {
    engine::Transform* items = strip->Find("Items");
    if (items == nullptr) {
        parts.engine.log().Error("Lobby: the level strip has no cards (Levels/Items)");
        return;
    }
    content::BindLevelCards(parts.engine, parts.texts, *items, chooser);
    // Above the strip's right end: the cards scroll across the whole width below.
    LevelPlayButton(parts.engine, parts.texts, *strip, {{0.0f, 150.0f}, {300.0f, 90.0f}}, chooser);
}

// The player's rank and its two badges, beside the throttle buttons.
void BuildRankDisplay(LobbyParts& parts, engine::Transform* page, game::ScriptForLvl& rank) {
    engine::Engine& engine = parts.engine;
    engine::Image* backdrop =
        ui::Picture(engine, page, "Rank", {{680.0f, 170.0f}, {440.0f, 170.0f}});
    backdrop->SetColor(kBackdrop);
    backdrop->SetRaycastTarget(false);
    engine::Transform* area = &backdrop->transform();
    AddCaption(parts, area, "Caption", {"Ваш ранг", "Your rank"}, {{0.0f, 50.0f}, {400.0f, 50.0f}});
    rank.CurLVL = ui::Label(engine, area, "Level", "0", {{0.0f, -25.0f}, {140.0f, 70.0f}});
    rank.CurLVL->SetFontSize(ui::theme::kHeading);
    rank.CurLVL->SetColor(ui::theme::kAccent);
    engine::Image* red = ui::Picture(engine, area, "Red", {{-110.0f, -20.0f}, {56.0f, 56.0f}});
    red->SetColor(kRedBadge);
    engine::Image* yellow = ui::Picture(engine, area, "Yellow", {{110.0f, -20.0f}, {56.0f, 56.0f}});
    yellow->SetColor(kYellowBadge);
    // Badges are only ever shown: the lobby opens with both hidden.
    red->gameObject().SetActive(false);
    yellow->gameObject().SetActive(false);
    rank.redLvl = &red->gameObject();
    rank.yellowLvl = &yellow->gameObject();
}

} // namespace

void BuildRankedMenu(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* page = parts.canvas->Find("Pages/Play");
    engine::Transform* strip = page != nullptr ? page->Find("Levels") : nullptr;
    if (strip == nullptr) {
        engine.log().Error("Lobby: no level strip (Canvas/Pages/Play/Levels) for the modes");
        return;
    }
    engine::GameObject* modes = engine.CreateObject("Modes", parts.canvas);
    auto* ranked = modes->AddComponent<game::ChangeTrafficRank>();
    auto* chooser = modes->AddComponent<game::LevelSelect>();
    auto* rank = modes->AddComponent<game::ScriptForLvl>();
    auto* menu = modes->AddComponent<game::MainMenu>();

    chooser->inGarage = true;
    chooser->loading = parts.loading;
    BindLevelCards(parts, strip, *chooser);
    BuildRankDisplay(parts, page, *rank);

    ui::OnClick(ui::CaptionedButton(parts, page, "Ranked", "Рейтинговый заезд", "Ranked run",
                                    {{680.0f, 20.0f}, {440.0f, 100.0f}}),
                ranked, &game::ChangeTrafficRank::OpenRankMenu);
    // Last on the page, so that the open panel covers everything else on it.
    BuildRankedPanel(parts, page, &strip->gameObject(), *ranked);

    menu->Loading = parts.loading;
    if (engine::Transform* settings = parts.canvas->Find("Pages/Settings")) {
        ui::OnClick(ui::CaptionedButton(parts, settings, "Quit", "Выйти из игры", "Quit game",
                                        {{0.0f, -470.0f}, {320.0f, 80.0f}}),
                    menu, &game::MainMenu::Exit);
    } else {
        engine.log().Error("Lobby: no settings page (Canvas/Pages/Settings) for the quit button");
    }
}

} // namespace content::lobby
