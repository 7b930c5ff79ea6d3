#include "content/common/LevelCards.h"
#include "content/driving/DrivingParts.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "game/hud/PauseMen.h"
#include "game/lobby/LevelLoader.h"
#include "game/lobby/LevelSelect.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>

// The pause overlay of a driving scene. The pause button and the hide-interface button are the
// interface entries the overlay covers; the throttle pedals, the gauges and the mode's own
// interface are interface entries too, so the screenshot mode clears them with the rest. Each
// option button carries its highlight mark
// ("Mark") as a child, shown on the option in use. In a scene that holds levels the overlay
// also opens the level chooser, which covers the overlay until it is left or a level launched.

namespace content::driving {

namespace {

// The on-screen controls of the car being driven, or null when no car is.
kit::vehicle::OnScreenControls* DrivenControls(engine::Engine& engine) {
    kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine);
    return car != nullptr ? car->gameObject().GetComponent<kit::vehicle::OnScreenControls>()
                          : nullptr;
}

// A throttle control held down by the pointer: `press(controls, held)` on press and release.
template <class Press>
void HoldToDrive(engine::Button* pedal, Press press) {
    auto* events = pedal->gameObject().AddComponent<engine::PointerEvents>();
    // The engine owns the pedal and so outlives these listeners.
    engine::Engine& engine = pedal->gameObject().engine();
    events->onPointerDown.AddListener([press, &engine](const engine::PointerEvent&) {
        if (kit::vehicle::OnScreenControls* controls = DrivenControls(engine)) {
            press(*controls, true);
        }
    });
    events->onPointerUp.AddListener([press, &engine](const engine::PointerEvent&) {
        if (kit::vehicle::OnScreenControls* controls = DrivenControls(engine)) {
            press(*controls, false);
        }
    });
}

constexpr engine::Color kBackdrop{0.05f, 0.06f, 0.08f, 0.92f};
constexpr engine::Color kMark{1.0f, 0.75f, 0.1f, 0.9f};
constexpr engine::Color kGauge{0.1f, 0.1f, 0.12f, 0.8f};
constexpr engine::Color kFaintButton{0.05f, 0.06f, 0.08f, 0.35f};

struct Caption {
    const char* russian;
    const char* english;
};

engine::GameObject* Mark(DrivingParts& parts, engine::Button* option) {
    engine::Image* mark =
        ui::Picture(parts.engine, &option->transform(), "Mark", {{0.0f, -34.0f}, {200.0f, 8.0f}});
    mark->SetColor(kMark);
    mark->gameObject().SetActive(false);
    return &mark->gameObject();
}

// A row of option buttons under a heading; each button calls `operation` with its index.
void OptionRow(DrivingParts& parts, engine::Transform* menu, game::PauseMen* pause,
               const std::string& name, Caption heading, std::initializer_list<Caption> options,
               float y, void (game::PauseMen::*operation)(int), game::ObjectList* marks) {
    engine::GameObject* row = ui::Panel(parts.engine, menu, name, {{0.0f, y}, {1200.0f, 100.0f}});
    ui::TranslatedLabel(parts.engine, &row->transform(), "Heading", heading.russian,
                        heading.english, parts.texts, {{-450.0f, 0.0f}, {300.0f, 60.0f}});
    int id = 0;
    for (const Caption& option : options) {
        engine::Button* button = ui::CaptionedButton(
            parts, &row->transform(), "Option" + std::to_string(id), option.russian, option.english,
            {{-180.0f + 260.0f * static_cast<float>(id), 0.0f}, {240.0f, 70.0f}});
        ui::OnClick(button, pause, operation, id);
        // The gauge toggles show their state through the gauges themselves.
        if (marks != nullptr) {
            marks->emplace_back(Mark(parts, button));
        }
        ++id;
    }
}

engine::GameObject* Gauge(DrivingParts& parts, engine::Transform* gauges, const char* name,
                          Caption caption, const ui::Rect& rect) {
    engine::Image* gauge = ui::Picture(parts.engine, gauges, name, rect);
    gauge->SetColor(kGauge);
    ui::TranslatedLabel(parts.engine, &gauge->transform(), "Caption", caption.russian,
                        caption.english, parts.texts, {{0.0f, 0.0f}, {240.0f, 60.0f}});
    return &gauge->gameObject();
}

engine::GameObject& LoadingOverlay(DrivingParts& parts) {
    if (engine::Transform* existing = parts.canvas->Find("Loading")) {
        return existing->gameObject();
    }
    engine::Image* overlay =
        ui::Picture(parts.engine, parts.canvas, "Loading", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    overlay->SetColor(kBackdrop);
    ui::TranslatedLabel(parts.engine, &overlay->transform(), "Caption", "Загрузка...", "Loading...",
                        parts.texts, {{0.0f, 0.0f}, {600.0f, 80.0f}});
    overlay->gameObject().SetActive(false);
    return overlay->gameObject();
}

// A backdrop of the overlay's size with a title at height `titleY`.
engine::Image* OverlayPanel(DrivingParts& parts, engine::Transform* parent, const std::string& name,
                            Caption title, float titleY) {
    engine::Image* panel =
        ui::Picture(parts.engine, parent, name, {{0.0f, 0.0f}, {1400.0f, 900.0f}});
    panel->SetColor(kBackdrop);
    ui::TranslatedLabel(parts.engine, &panel->transform(), "Title", title.russian, title.english,
                        parts.texts, {{0.0f, titleY}, {700.0f, 80.0f}});
    return panel;
}

// The level chooser over the overlay, opened from its "Levels" button: a card per level of the
// scene's level roots, the play button that launches the card chosen, and the way back. It
// reads the levels passed when first opened. A scene without levels has no chooser.
void BuildLevelChooser(DrivingParts& parts, engine::Transform* menu, engine::GameObject& loading) {
    engine::Engine& engine = parts.engine;
    const auto* levels = engine.FindObjectOfType<game::LevelLoader>(true);
    if (levels == nullptr || levels->Levels.empty()) {
        return;
    }
    const int count = static_cast<int>(levels->Levels.size());
    engine::Button* open = ui::CaptionedButton(parts, menu, "Levels", "Уровни", "Levels",
                                               {{0.0f, -370.0f}, {320.0f, 80.0f}});

    engine::Image* panel =
        OverlayPanel(parts, menu, "LevelChooser", {"Выбор уровня", "Choose a level"}, 330.0f);
    engine::Transform* area = &panel->transform();
    // The cards share the panel's width; a long list gets narrower cards.
    const float spacing = std::min(270.0f, 1340.0f / static_cast<float>(count));
    const engine::Vector2 cardSize{spacing - 20.0f, 160.0f};
    engine::Transform* cards =
        &ui::Panel(engine, area, "Items", {{0.0f, 40.0f}, {1340.0f, 200.0f}})->transform();
    for (int level = 0; level < count; ++level) {
        const float x =
            (static_cast<float>(level) - 0.5f * static_cast<float>(count - 1)) * spacing;
        LevelCard(engine, *cards, level, {{x, 0.0f}, cardSize}, parts.texts);
    }

    auto* chooser = panel->gameObject().AddComponent<game::LevelSelect>();
    chooser->inGarage = false;
    chooser->loading = &loading;
    BindLevelCards(engine, parts.texts, *cards, *chooser);
    LevelPlayButton(engine, parts.texts, *area, {{-180.0f, -300.0f}, {300.0f, 90.0f}}, *chooser);
    engine::Button* back = ui::CaptionedButton(parts, area, "Back", "Назад", "Back",
                                               {{180.0f, -300.0f}, {300.0f, 90.0f}});
    ui::ShowOnClick(open, &panel->gameObject(), true);
    ui::ShowOnClick(back, &panel->gameObject(), false);
    panel->gameObject().SetActive(false);
}

} // namespace

void BuildPauseMenu(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    if (parts.canvas == nullptr) {
        engine.log().Error("Pause menu: the scene has no canvas to build on");
        return;
    }
    const std::size_t firstText = parts.texts.rus.size();
    engine::Transform* canvas = parts.canvas;

    // The menu's own object is never hidden, so its start routine runs with the scene.
    engine::GameObject* holder = engine.CreateObject("PauseMen", canvas);
    auto* pause = holder->AddComponent<game::PauseMen>();

    // Pausing silences the scene through its listener, which rides on the main camera.
    if (engine.FindObjectOfType<engine::AudioListener>(true) == nullptr) {
        engine::GameObject* ears = engine.FindWithTag(engine::Camera::kMainCameraTag, true);
        (ears != nullptr ? ears : holder)->AddComponent<engine::AudioListener>();
    }

    // ---- The on-screen interface ----
    const ui::Rect screen{{0.0f, 0.0f}, {1920.0f, 1080.0f}};
    engine::Button* pauseButton =
        ui::CaptionedButton(parts, canvas, "PauseButton", "Пауза", "Pause",
                            {{0.0f, -60.0f}, {200.0f, 80.0f}, {0.5f, 1.0f}});
    ui::OnClick(pauseButton, pause, &game::PauseMen::Pause);
    engine::Button* hide =
        ui::CaptionedButton(parts, canvas, "HideInterface", "Скрыть интерфейс", "Hide interface",
                            {{260.0f, -60.0f}, {280.0f, 80.0f}, {0.5f, 1.0f}});
    ui::OnClick(hide, pause, &game::PauseMen::ScritInterface);
    // The pedals and the gauges each come as one entry of the interface, so that showing the
    // interface again brings back the pedal of the throttle style and the gauges the player
    // kept, not every one of them.
    engine::Transform* pedals = &ui::Panel(engine, canvas, "Pedals", screen)->transform();
    engine::Button* gasDefault =
        ui::CaptionedButton(parts, pedals, "GasDefault", "Газ", "Gas",
                            {{-160.0f, 140.0f}, {220.0f, 180.0f}, {1.0f, 0.0f}});
    engine::Button* gasAnalog =
        ui::CaptionedButton(parts, pedals, "GasAnalog", "Газ (плавно)", "Gas (analogue)",
                            {{-160.0f, 140.0f}, {220.0f, 180.0f}, {1.0f, 0.0f}});
    gasAnalog->gameObject().SetActive(false);
    HoldToDrive(gasDefault,
                [](kit::vehicle::OnScreenControls& c, bool held) { c.SetGasButton(held); });
    // The analogue pedal goes to full throttle while it is held (its travel comes with the
    // drawn pedal).
    HoldToDrive(gasAnalog, [](kit::vehicle::OnScreenControls& c, bool held) {
        c.SetGasPedal(held ? 1.0f : 0.0f);
    });
    pause->GasDefault = &gasDefault->gameObject();
    pause->GasAnalog = &gasAnalog->gameObject();
    engine::GameObject* gauges = ui::Panel(engine, canvas, "Gauges", screen);
    pause->speedometer =
        Gauge(parts, &gauges->transform(), "Speedometer", {"Спидометр", "Speedometer"},
              {{-560.0f, 120.0f}, {260.0f, 200.0f}, {0.5f, 0.0f}});
    pause->tahometer = Gauge(parts, &gauges->transform(), "Tahometer", {"Тахометр", "Tachometer"},
                             {{-280.0f, 120.0f}, {260.0f, 200.0f}, {0.5f, 0.0f}});
    pause->buttons = {&pauseButton->gameObject(), &hide->gameObject(), &pedals->gameObject(),
                      gauges};
    for (engine::GameObject* entry : parts.hud) {
        pause->buttons.emplace_back(entry);
    }
    // A run's result panels open over a clear screen.
    if (parts.run != nullptr) {
        for (const auto& entry : pause->buttons) {
            parts.run->SetFalseObjects.push_back(entry);
        }
    }

    // With the interface hidden the picture stays clean: a tap anywhere brings the interface
    // back, and so does a small, faint button in the corner for a player who looks for one.
    engine::Button* voidButton = ui::Button(engine, canvas, "ShowInterface", screen);
    voidButton->gameObject().GetComponent<engine::Image>()->SetColor(engine::Color::Clear);
    ui::OnClick(voidButton, pause, &game::PauseMen::PokazatInterface);
    engine::Button* showButton =
        ui::CaptionedButton(parts, &voidButton->transform(), "Button", "Показать интерфейс",
                            "Show interface", {{-150.0f, -40.0f}, {260.0f, 50.0f}, {1.0f, 1.0f}});
    showButton->gameObject().GetComponent<engine::Image>()->SetColor(kFaintButton);
    ui::OnClick(showButton, pause, &game::PauseMen::PokazatInterface);
    voidButton->gameObject().SetActive(false);
    pause->voidButton = &voidButton->gameObject();

    // ---- The overlay ----
    engine::Image* overlay = OverlayPanel(parts, canvas, "PauseMenu", {"Пауза", "Pause"}, 380.0f);
    engine::Transform* menu = &overlay->transform();
    // Back to driving: the overlay's resume path that brings the interface back. (The resume
    // that leaves it hidden is the level chooser's, which reloads the scene straight after.)
    ui::OnClick(ui::CaptionedButton(parts, menu, "Resume", "Продолжить", "Resume",
                                    {{-380.0f, 270.0f}, {320.0f, 90.0f}}),
                pause, &game::PauseMen::krestPause);
    ui::OnClick(ui::CaptionedButton(parts, menu, "Retry", "Заново", "Retry",
                                    {{0.0f, 270.0f}, {320.0f, 90.0f}}),
                pause, &game::PauseMen::Retry);
    ui::OnClick(ui::CaptionedButton(parts, menu, "Exit", "В гараж", "Exit",
                                    {{380.0f, 270.0f}, {320.0f, 90.0f}}),
                pause, &game::PauseMen::Exit);
    ui::OnClick(
        ui::CaptionedButton(parts, menu, "Close", "X", "X", {{640.0f, 390.0f}, {80.0f, 80.0f}}),
        pause, &game::PauseMen::krestPause);

    OptionRow(parts, menu, pause, "Controls", {"Управление", "Controls"},
              {{"Руль", "Wheel"}, {"Кнопки", "Buttons"}, {"Наклон", "Tilt"}}, 120.0f,
              &game::PauseMen::SetControllType, &pause->zelsForControll);
    game::ObjectList gasMarks;
    OptionRow(parts, menu, pause, "Throttle", {"Газ", "Throttle"},
              {{"Педаль", "Pedal"}, {"Плавный", "Analogue"}}, 0.0f, &game::PauseMen::SetGasType,
              &gasMarks);
    pause->zelForGas0 = gasMarks[0];
    pause->zelForGas1 = gasMarks[1];
    OptionRow(parts, menu, pause, "Physics", {"Физика", "Physics"},
              {{"С помощниками", "Assisted"}, {"Без помощников", "Raw"}}, -120.0f,
              &game::PauseMen::SetPhysicsType, &pause->zelsForPhysics);
    OptionRow(parts, menu, pause, "Gauges", {"Приборы", "Gauges"},
              {{"Спидометр", "Speedometer"}, {"Тахометр", "Tachometer"}}, -240.0f,
              &game::PauseMen::ScritPokazatPribori, nullptr);
    // Last, so that it covers the overlay while a load is pending.
    engine::GameObject& loading = LoadingOverlay(parts);
    loading.transform().SetAsLastSibling();
    pause->loading = &loading;

    BuildLevelChooser(parts, menu, loading);
    overlay->gameObject().SetActive(false);
    pause->PauseMenu = &overlay->gameObject();

    // This section's texts open in the player's language.
    ui::SwitchLanguage(*holder, parts.texts, firstText);
}

} // namespace content::driving
