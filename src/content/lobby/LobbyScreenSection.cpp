#include "content/lobby/LobbyParts.h"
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
constexpr engine::Color kBackdrop{0.05f, 0.06f, 0.08f, 0.96f};
constexpr engine::Color kHighlight{1.0f, 0.75f, 0.1f, 1.0f};

using ui::CaptionedButton;

engine::Transform* FullScreenPanel(LobbyParts& parts, engine::Transform* parent, std::string name) {
    return &ui::Panel(parts.engine, parent, std::move(name), {{0.0f, 0.0f}, kFullScreen})
                ->transform();
}

// The bar of menu buttons along the top: the three pages and the rewarded video.
void BuildMenu(LobbyParts& parts, MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Transform* menu =
        &ui::Panel(engine, parts.canvas, "Menu", {{0.0f, -60.0f}, {1200.0f, 100.0f}, {0.5f, 1.0f}})
             ->transform();
    const ui::Rect slot{{0.0f, 0.0f}, {260.0f, 90.0f}};
    const auto at = [&](float x) { return ui::Rect{{x, 0.0f}, slot.size}; };
    ui::OnClick(CaptionedButton(parts, menu, "Garage", "Гараж", "Garage", at(-450.0f)), &screen,
                &MyLoadingScreen::ShowMenu, 0);
    ui::OnClick(CaptionedButton(parts, menu, "Play", "Играть", "Play", at(-150.0f)), &screen,
                &MyLoadingScreen::ShowMenu, 1);
    ui::OnClick(CaptionedButton(parts, menu, "Settings", "Настройки", "Settings", at(150.0f)),
                &screen, &MyLoadingScreen::ShowMenu, 2);

    engine::Button* ads = CaptionedButton(parts, menu, "Ads", "+5000 монет за видео",
                                          "+5000 coins for a video", at(450.0f));
    ui::OnClick(ads, &screen, &MyLoadingScreen::showADS);
    ui::TranslatedLabel(engine, &ads->transform(), "LeftCaption",
                        "Осталось видео:", "Videos left:", parts.texts,
                        {{-30.0f, -70.0f}, {200.0f, 40.0f}});
    engine::Text* left =
        ui::Label(engine, &ads->transform(), "Left", "10", {{100.0f, -70.0f}, {60.0f, 40.0f}});
    screen.canShowADS = left;
    parts.adsLeftLabel = left;
}

// Page 1: the throttle style and the skip-intro switch, before setting off.
engine::GameObject* BuildPlayPage(LobbyParts& parts, engine::Transform* pages,
                                  MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Transform* page = FullScreenPanel(parts, pages, "Play");
    ui::TranslatedLabel(engine, page, "Title", "Перед заездом", "Before you drive", parts.texts,
                        {{0.0f, 300.0f}, {800.0f, 80.0f}});
    ui::TranslatedLabel(engine, page, "ThrottleCaption", "Управление газом", "Throttle control",
                        parts.texts, {{0.0f, 160.0f}, {600.0f, 60.0f}});
    const ui::Rect marker{{0.0f, -65.0f}, {300.0f, 12.0f}};
    engine::GameObject* highlights[2] = {};
    const std::pair<const char*, const char*> captions[2] = {{"Кнопка газа", "Pedal button"},
                                                             {"Плавный газ", "Analogue pedal"}};
    for (int style = 0; style < 2; ++style) {
        const float x = style == 0 ? -180.0f : 180.0f;
        engine::Button* button =
            CaptionedButton(parts, page, "Throttle" + std::to_string(style), captions[style].first,
                            captions[style].second, {{x, 60.0f}, {300.0f, 100.0f}});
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
                                "Skip the intro next time", {{0.0f, -200.0f}, {700.0f, 90.0f}}),
                &screen, &MyLoadingScreen::saver);
    return &page->gameObject();
}

// Page 2: three overlapping settings panels; a tab brings its panel to the front. The settings
// section fills the panels.
engine::GameObject* BuildSettingsPage(LobbyParts& parts, engine::Transform* pages,
                                      MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Transform* page = FullScreenPanel(parts, pages, "Settings");
    engine::Transform* tabs =
        &ui::Panel(engine, page, "Tabs", {{0.0f, 330.0f}, {1000.0f, 90.0f}})->transform();
    engine::Transform* panels =
        &ui::Panel(engine, page, "Panels", {{0.0f, -60.0f}, {1600.0f, 700.0f}})->transform();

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
    float x = -330.0f;
    for (const Tab& tab : list) {
        engine::Image* panel =
            ui::Picture(engine, panels, tab.name, {{0.0f, 0.0f}, {1600.0f, 700.0f}});
        panel->SetColor(kBackdrop);
        *tab.part = &panel->transform();
        engine::Button* button = CaptionedButton(parts, tabs, tab.name, tab.russian, tab.english,
                                                 {{x, 0.0f}, {300.0f, 80.0f}});
        ui::OnClick(button, &screen, &MyLoadingScreen::MoveSettings,
                    engine::Ref<engine::Transform>(&panel->transform()));
        x += 330.0f;
    }
    return &page->gameObject();
}

// The start overlay: two fading buttons and the next button that fades them.
void BuildStartOverlay(LobbyParts& parts, MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Image* overlay =
        ui::Picture(engine, parts.canvas, "Start", {{0.0f, 0.0f}, kFullScreen});
    overlay->SetColor(kBackdrop);
    engine::Transform* area = &overlay->transform();
    engine::Button* title = CaptionedButton(parts, area, "Title", "Серпантин", "Serpentine",
                                            {{0.0f, 200.0f}, {900.0f, 160.0f}});
    engine::Button* hint =
        CaptionedButton(parts, area, "Hint", "Горные дороги ждут вас",
                        "The mountain roads are waiting", {{0.0f, 40.0f}, {900.0f, 90.0f}});
    engine::Button* next =
        CaptionedButton(parts, area, "Next", "Далее", "Next", {{0.0f, -250.0f}, {320.0f, 110.0f}});
    ui::OnClick(next, &screen, &MyLoadingScreen::mynext);
    screen.GM0 = &overlay->gameObject();
    screen.butn0 = title;
    screen.butn1 = hint;
}

// The first-run language prompt, drawn above the overlay; hidden until the start-up shows it.
void BuildLanguagePrompt(LobbyParts& parts, MyLoadingScreen& screen) {
    engine::Engine& engine = parts.engine;
    engine::Image* prompt =
        ui::Picture(engine, parts.canvas, "LanguagePrompt", {{0.0f, 0.0f}, kFullScreen});
    prompt->SetColor(kBackdrop);
    engine::Transform* area = &prompt->transform();
    ui::TranslatedLabel(engine, area, "Caption", "Выберите язык", "Choose your language",
                        parts.texts, {{0.0f, 200.0f}, {900.0f, 100.0f}});
    parts.languageButtonRussian = CaptionedButton(parts, area, "Russian", "Русский", "Russian",
                                                  {{-220.0f, 0.0f}, {360.0f, 110.0f}});
    parts.languageButtonEnglish = CaptionedButton(parts, area, "English", "Английский", "English",
                                                  {{220.0f, 0.0f}, {360.0f, 110.0f}});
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
    ui::TranslatedLabel(engine, garage, "Title", "Выберите машину", "Choose your car", parts.texts,
                        {{0.0f, 380.0f}, {800.0f, 70.0f}});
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
