#include "content/lobby/LobbyParts.h"
#include "content/ui/PanelIntro.h"
#include "content/ui/TabbedPanels.h"
#include "content/ui/Theme.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/lobby/MyLoadingScreen.h"

#include <string>
#include <utility>

namespace content::lobby {

namespace {

using game::MyLoadingScreen;

constexpr engine::Vector2 kFullScreen{1920.0f, 1080.0f};
namespace theme = ui::theme;
constexpr engine::Color kBackdrop = theme::kBackdrop;
constexpr engine::Color kHighlight = theme::kAccent;

using ui::CaptionedButton;

engine::Transform* FullScreenPanel(LobbyParts& parts, engine::Transform* parent, std::string name) {
    return &ui::Panel(parts.engine, parent, std::move(name), {{0.0f, 0.0f}, kFullScreen})
                ->transform();
}

// The bar of menu buttons along the top: the three pages and the rewarded video, left of the
// wallet in the top right corner.
void BuildMenu(LobbyParts& parts, MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Transform* menu = &ui::Panel(engine, parts.canvas, "Menu",
                                         {{-180.0f, -66.0f}, {1300.0f, 104.0f}, {0.5f, 1.0f}})
                                   ->transform();
    const engine::Vector2 size{290.0f, 96.0f};
    const auto at = [&](float x) { return ui::Rect{{x, 0.0f}, size}; };
    ui::OnClick(
        ui::IconButton(parts, menu, "Garage", theme::kGarageIcon, "Гараж", "Garage", at(-480.0f)),
        &screen, &MyLoadingScreen::ShowMenu, 0);
    ui::OnClick(
        ui::IconButton(parts, menu, "Play", theme::kPlayIcon, "Играть", "Play", at(-170.0f)),
        &screen, &MyLoadingScreen::ShowMenu, 1);
    ui::OnClick(ui::IconButton(parts, menu, "Settings", theme::kSettingsIcon, "Настройки",
                               "Settings", at(140.0f)),
                &screen, &MyLoadingScreen::ShowMenu, 2);

    engine::Button* ads =
        ui::IconButton(parts, menu, "Ads", theme::kVideoIcon, "+5000 монет за видео",
                       "+5000 coins for a video", {{470.0f, 0.0f}, {330.0f, 96.0f}});
    ui::OnClick(ads, &screen, &MyLoadingScreen::showADS);
    engine::GameObject* leftCaption = ui::TranslatedLabel(
        engine, &ads->transform(), "LeftCaption", "Осталось видео:", "Videos left:", parts.texts,
        {{-40.0f, -74.0f}, {250.0f, 36.0f}});
    ui::StyleText(*leftCaption, theme::kSmallText, theme::kText);
    engine::Text* left =
        ui::Label(engine, &ads->transform(), "Left", "10", {{120.0f, -74.0f}, {70.0f, 36.0f}});
    left->SetFontSize(theme::kSmallText);
    left->SetColor(theme::kAccent);
    screen.canShowADS = left;
    parts.adsLeftLabel = left;
}

// The page titles sit under the menu bar, clear of the car in the middle of the screen.
constexpr ui::Rect kPageTitle{{0.0f, 360.0f}, {1000.0f, 70.0f}};

// Page 1: the throttle style and the skip-intro switch in a column on the left, clear of the
// car; the rank, the ranked run and the level strip are added by the modes section.
engine::GameObject* BuildPlayPage(LobbyParts& parts, engine::Transform* pages,
                                  MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Transform* page = FullScreenPanel(parts, pages, "Play");
    page->gameObject().AddComponent<ui::PanelIntro>();
    ui::StyleText(*ui::TranslatedLabel(engine, page, "Title", "Перед заездом", "Before you drive",
                                       parts.texts, kPageTitle),
                  theme::kHeading, theme::kText);
    engine::Image* column =
        ui::Picture(engine, page, "Column", {{-680.0f, 60.0f}, {440.0f, 460.0f}});
    column->SetColor(theme::kPanel);
    column->SetRaycastTarget(false);
    ui::StyleText(*ui::TranslatedLabel(engine, page, "ThrottleCaption", "Управление газом",
                                       "Throttle control", parts.texts,
                                       {{-680.0f, 240.0f}, {400.0f, 50.0f}}),
                  theme::kSubheading, theme::kMutedText);
    const engine::Vector2 size{360.0f, 84.0f};
    const ui::Rect marker{{0.0f, -size.y / 2.0f + 5.0f}, {size.x - 40.0f, 8.0f}};
    engine::GameObject* highlights[2] = {};
    const std::pair<const char*, const char*> captions[2] = {{"Кнопка газа", "Pedal button"},
                                                             {"Плавный газ", "Analogue pedal"}};
    for (int style = 0; style < 2; ++style) {
        const float y = style == 0 ? 160.0f : 60.0f;
        engine::Button* button =
            CaptionedButton(parts, page, "Throttle" + std::to_string(style), captions[style].first,
                            captions[style].second, {{-680.0f, y}, size});
        ui::OnClick(button, &screen, &MyLoadingScreen::SetGasType, style);
        engine::Image* selected = ui::Picture(engine, &button->transform(), "Selected", marker);
        selected->SetColor(kHighlight);
        highlights[style] = &selected->gameObject();
    }
    // The scene opens with the default style marked; the start-up corrects it.
    highlights[1]->SetActive(false);
    screen.zelForGas0 = highlights[0];
    screen.zelForGas1 = highlights[1];

    ui::OnClick(CaptionedButton(parts, page, "SkipIntro", "Не показывать заставку в следующий раз",
                                "Skip the intro next time", {{-680.0f, -90.0f}, {360.0f, 120.0f}}),
                &screen, &MyLoadingScreen::saver);
    return &page->gameObject();
}

// Page 2: three overlapping settings panels; a tab brings its panel to the front, and only the
// front one shows, its tab marked. The settings section fills the panels.
engine::GameObject* BuildSettingsPage(LobbyParts& parts, engine::Transform* pages,
                                      MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Transform* page = FullScreenPanel(parts, pages, "Settings");
    page->gameObject().AddComponent<ui::PanelIntro>();
    engine::Transform* tabs =
        &ui::Panel(engine, page, "Tabs", {{0.0f, 350.0f}, {1100.0f, 90.0f}})->transform();
    engine::GameObject* panelsObject =
        ui::Panel(engine, page, "Panels", {{0.0f, -50.0f}, {1600.0f, 700.0f}});
    engine::Transform* panels = &panelsObject->transform();
    auto* tabbed = panelsObject->AddComponent<ui::TabbedPanels>();

    struct Tab {
        const char* name;
        const char* russian;
        const char* english;
        engine::Transform** part;
    };
    const Tab list[] = {
        {"Language", "Язык и звук", "Language and sound", &parts.settingsLanguagePanel},
        {"Controls", "Управление", "Controls", &parts.settingsControlsPanel},
        {"Graphics", "Графика", "Graphics", &parts.settingsGraphicsPanel},
    };
    float x = -360.0f;
    for (const Tab& tab : list) {
        engine::Image* panel =
            ui::Picture(engine, panels, tab.name, {{0.0f, 0.0f}, {1600.0f, 700.0f}});
        panel->SetColor(theme::kPanel);
        *tab.part = &panel->transform();
        engine::Button* button = CaptionedButton(parts, tabs, tab.name, tab.russian, tab.english,
                                                 {{x, 0.0f}, {340.0f, 84.0f}});
        ui::OnClick(button, &screen, &MyLoadingScreen::MoveSettings,
                    engine::Ref<engine::Transform>(&panel->transform()));
        engine::Image* marker =
            ui::Picture(engine, &button->transform(), "Selected", {{0.0f, -36.0f}, {300.0f, 8.0f}});
        marker->SetColor(kHighlight);
        tabbed->panels.emplace_back(&panel->gameObject());
        tabbed->markers.emplace_back(&marker->gameObject());
        x += 360.0f;
    }
    // The page opens on its first tab: the language, which a new player looks for first.
    parts.settingsLanguagePanel->SetAsLastSibling();
    return &page->gameObject();
}

// The start overlay: the game's name and a line under it (the two fading buttons) and the next
// button that fades them, on a backdrop with an accent band.
void BuildStartOverlay(LobbyParts& parts, MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Image* overlay =
        ui::Picture(engine, parts.canvas, "Start", {{0.0f, 0.0f}, kFullScreen});
    overlay->SetColor(kBackdrop);
    engine::Transform* area = &overlay->transform();
    engine::Image* band = ui::Picture(engine, area, "Band", {{0.0f, 120.0f}, {1920.0f, 10.0f}});
    band->SetColor(kHighlight);
    band->SetRaycastTarget(false);
    engine::Button* title = CaptionedButton(parts, area, "Title", "Серпантин", "Serpentine",
                                            {{0.0f, 240.0f}, {1000.0f, 180.0f}});
    title->gameObject().GetComponent<engine::Image>()->SetColor(theme::kBackdrop);
    ui::StyleText(title->gameObject(), theme::kDisplayText, theme::kText);
    engine::Button* hint =
        CaptionedButton(parts, area, "Hint", "Горные дороги ждут вас",
                        "The mountain roads are waiting", {{0.0f, 20.0f}, {1000.0f, 100.0f}});
    hint->gameObject().GetComponent<engine::Image>()->SetColor(theme::kBackdrop);
    ui::StyleText(hint->gameObject(), theme::kHeading, theme::kMutedText);
    engine::Button* next =
        CaptionedButton(parts, area, "Next", "Далее", "Next", {{0.0f, -250.0f}, {400.0f, 120.0f}});
    next->gameObject().GetComponent<engine::Image>()->SetColor(kHighlight);
    ui::StyleText(next->gameObject(), theme::kHeading, theme::kOnAccent);
    ui::OnClick(next, &screen, &MyLoadingScreen::mynext);
    screen.GM0 = &overlay->gameObject();
    screen.butn0 = title;
    screen.butn1 = hint;
}

// The first-run language prompt, drawn above the overlay; hidden until the start-up shows it.
// Each button names its language in that language, so either reader finds theirs.
void BuildLanguagePrompt(LobbyParts& parts, MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Image* prompt =
        ui::Picture(engine, parts.canvas, "LanguagePrompt", {{0.0f, 0.0f}, kFullScreen});
    prompt->SetColor(kBackdrop);
    engine::Transform* area = &prompt->transform();
    ui::StyleText(ui::Label(engine, area, "Caption", "Выберите язык  ·  Choose your language",
                            {{0.0f, 200.0f}, {1400.0f, 80.0f}})
                      ->gameObject(),
                  theme::kHeading, theme::kText);
    const auto languageButton = [&](const char* name, const char* caption, float x) {
        engine::Button* button = ui::Button(engine, area, name, {{x, 0.0f}, {420.0f, 130.0f}});
        ui::StyleText(ui::Label(engine, &button->transform(), "Caption", caption,
                                {{0.0f, 0.0f}, {400.0f, 130.0f}})
                          ->gameObject(),
                      theme::kHeading, theme::kText);
        return button;
    };
    parts.languageButtonRussian = languageButton("Russian", "Русский", -250.0f);
    parts.languageButtonEnglish = languageButton("English", "English", 250.0f);
    prompt->gameObject().SetActive(false);
    parts.languagePrompt = &prompt->gameObject();
    screen.SelectLanguage = parts.languagePrompt;
}

} // namespace

void BuildLobbyScreen(LobbyParts& parts) {
    engine::Engine& engine = parts.engine;
    // Its own object, never hidden, so the fade routines run on after the overlay is gone.
    auto* screen =
        engine.CreateObject("LobbyScreen", parts.canvas)->AddComponent<MyLoadingScreen>();

    BuildMenu(parts, *screen);

    engine::Transform* pages = FullScreenPanel(parts, parts.canvas, "Pages");
    engine::Transform* garage = FullScreenPanel(parts, pages, "Garage");
    ui::StyleText(*ui::TranslatedLabel(engine, garage, "Title", "Выберите машину",
                                       "Choose your car", parts.texts, kPageTitle),
                  theme::kHeading, theme::kText);
    // The showroom's buttons belong to the garage page: they go away with it.
    if (parts.showroomPanel != nullptr) {
        parts.showroomPanel->SetParent(garage, false);
    }
    screen->ScritoGM.emplace_back(&garage->gameObject());
    screen->ScritoGM.emplace_back(BuildPlayPage(parts, pages, *screen));
    screen->ScritoGM.emplace_back(BuildSettingsPage(parts, pages, *screen));
    // The lobby opens on the garage page.
    screen->ScritoGM[1]->SetActive(false);
    screen->ScritoGM[2]->SetActive(false);

    // Created last, so they are drawn above the menu and the pages.
    BuildStartOverlay(parts, *screen);
    BuildLanguagePrompt(parts, *screen);
}

} // namespace content::lobby
