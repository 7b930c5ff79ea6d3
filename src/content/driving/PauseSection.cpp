#include "content/common/LevelCards.h"
#include "content/driving/DrivingParts.h"
#include "content/ui/OnScreenCards.h"
#include "content/ui/Theme.h"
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
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/hud/DrivableCar.h"
#include "game/hud/PauseMen.h"
#include "game/hud/SpeedometrLerp.h"
#include "game/lobby/LevelLoader.h"
#include "game/lobby/LevelSelect.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// The pause overlay of a driving scene. The pause button and the hide-interface button are the
// interface entries the overlay covers; the driving controls, the gauges and the mode's own
// interface are interface entries too, so the screenshot mode clears them with the rest. Each
// option button carries its highlight mark ("Mark") as a child, shown on the option in use. In a
// scene that holds levels the overlay also opens the level chooser, which covers the overlay until
// it is left or a level launched.

namespace content::driving {

namespace {

namespace theme = ui::theme;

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
constexpr engine::Color kFaintButton{0.05f, 0.06f, 0.08f, 0.35f};
constexpr engine::Color kTrack{0.2f, 0.22f, 0.26f, 1.0f};
// The level chooser's cards: as wide as a level's name needs, six in view at once.
constexpr engine::Vector2 kChooserCard{270.0f, 180.0f};
constexpr float kChooserSpacing = 300.0f;
constexpr float kChooserMargin = 40.0f;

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

// A dial of the gauges: its drawing, its name along its open bottom, and its needle, which
// carries the reading of the car.
engine::GameObject* Gauge(DrivingParts& parts, engine::Transform* gauges, const char* name,
                          std::string_view dial, Caption caption, const ui::Rect& rect,
                          bool speed) {
    engine::Image* gauge = ui::Picture(parts.engine, gauges, name, rect);
    gauge->SetSprite(std::string(dial));
    gauge->SetFillAmount(0.0f);
    // Read, never pressed: a tap on a gauge reaches whatever lies under it.
    gauge->SetRaycastTarget(false);
    engine::Transform* area = &gauge->transform();
    const float side = rect.size.y;
    engine::GameObject* label =
        ui::TranslatedLabel(parts.engine, area, "Caption", caption.russian, caption.english,
                            parts.texts, {{0.0f, -side * 0.31f}, {side * 0.56f, 30.0f}});
    ui::StyleText(*label, theme::kSmallText, theme::kMutedText);
    auto* needle =
        ui::Panel(parts.engine, area, "Needle", {{0.0f, 0.0f}, {side * 0.1f, side * 0.1f}})
            ->AddComponent<game::SpeedometrLerp>();
    // The dial's needle shows the revs: the bar stays where it is.
    needle->_maxPosition = needle->_minPosition;
    if (speed) {
        needle->speedDial = gauge;
        needle->speedDialTop = theme::kSpeedDialTop;
        engine::Text* kmh = ui::Label(parts.engine, area, "Kmh", "0",
                                      {{0.0f, -side * 0.17f}, {side * 0.4f, 44.0f}});
        kmh->SetFontSize(theme::kPriceText);
        needle->KMH = kmh;
    } else {
        needle->revDial = gauge;
        needle->revDialTop = theme::kRevDialTop;
    }
    return &gauge->gameObject();
}

// A control held down to drive: a button face with its drawing above its caption.
engine::Button* HeldControl(DrivingParts& parts, engine::Transform* parent, const char* name,
                            std::string_view sprite, Caption caption, const ui::Rect& rect) {
    engine::Button* button = ui::Button(parts.engine, parent, name, rect);
    const float captionHeight = 34.0f;
    const float side = std::min(rect.size.x, rect.size.y - captionHeight) * 0.78f;
    ui::Icon(parts.engine, &button->transform(), sprite,
             {{0.0f, captionHeight * 0.5f}, {side, side}});
    engine::GameObject* label =
        ui::TranslatedLabel(parts.engine, &button->transform(), "Caption", caption.russian,
                            caption.english, parts.texts,
                            {{0.0f, -rect.size.y * 0.5f + captionHeight * 0.5f + 6.0f},
                             {rect.size.x - 12.0f, captionHeight}});
    ui::StyleText(*label, theme::kSmallText, theme::kText);
    return button;
}

// The steering wheel: dragged sideways it turns, up to a quarter turn each way over
// `kWheelTravel` reference pixels; let go, it springs back straight.
constexpr float kWheelTravel = 220.0f;

void SteeringWheel(DrivingParts& parts, engine::Transform* parent, const ui::Rect& rect,
                   engine::GameObject*& made) {
    engine::Button* wheel = ui::Button(parts.engine, parent, "Wheel", rect);
    engine::Image* face = wheel->gameObject().GetComponent<engine::Image>();
    face->SetSprite(std::string(theme::kSteeringWheel));
    face->SetFillAmount(0.5f);
    auto* events = wheel->gameObject().AddComponent<engine::PointerEvents>();
    const engine::Ref<engine::Image> drawn(face);
    auto dragged = std::make_shared<float>(0.0f);
    // The engine owns the wheel and so outlives these listeners.
    engine::Engine& engine = parts.engine;
    const auto steer = [drawn, dragged, &engine](float pixels) {
        *dragged = std::isfinite(pixels) ? std::clamp(pixels, -kWheelTravel, kWheelTravel) : 0.0f;
        const float turn = *dragged / kWheelTravel;
        if (engine::Image* live = drawn.Get()) {
            live->SetFillAmount(0.5f + 0.5f * turn);
        }
        if (kit::vehicle::OnScreenControls* controls = DrivenControls(engine)) {
            controls->SetSteeringWheel(turn);
        }
    };
    events->onPointerDown.AddListener([steer](const engine::PointerEvent&) { steer(0.0f); });
    events->onDrag.AddListener(
        [steer, dragged](const engine::PointerEvent& e) { steer(*dragged + e.delta.x); });
    events->onPointerUp.AddListener([steer](const engine::PointerEvent&) { steer(0.0f); });
    made = &wheel->gameObject();
}

// The widgets of the three control schemes, in the bottom left corner, by scheme id: the
// steering wheel, the left and right buttons, and the hint of the tilt. The car's controls show
// the one of the scheme in use; until a car drives, that is the wheel, their first scheme.
std::array<engine::GameObject*, 3> SchemeWidgets(DrivingParts& parts, engine::Transform* pedals) {
    engine::Engine& engine = parts.engine;
    std::array<engine::GameObject*, 3> widgets{};
    engine::Transform* steering =
        &ui::Panel(engine, pedals, "Steering", {{0.0f, 0.0f}, {1920.0f, 1080.0f}})->transform();
    SteeringWheel(parts, steering, {{250.0f, 240.0f}, {380.0f, 380.0f}, {0.0f, 0.0f}}, widgets[0]);

    engine::GameObject* buttons =
        ui::Panel(engine, steering, "Buttons", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    engine::Button* left =
        HeldControl(parts, &buttons->transform(), "Left", theme::kArrowLeft, {"Влево", "Left"},
                    {{160.0f, 160.0f}, {220.0f, 220.0f}, {0.0f, 0.0f}});
    engine::Button* right =
        HeldControl(parts, &buttons->transform(), "Right", theme::kArrowRight, {"Вправо", "Right"},
                    {{400.0f, 160.0f}, {220.0f, 220.0f}, {0.0f, 0.0f}});
    HoldToDrive(left, [](kit::vehicle::OnScreenControls& c, bool held) { c.SetLeftButton(held); });
    HoldToDrive(right,
                [](kit::vehicle::OnScreenControls& c, bool held) { c.SetRightButton(held); });
    buttons->SetActive(false);
    widgets[1] = buttons;

    // The device steers; the hint only says so, and lets the pointer through.
    engine::Image* tilt =
        ui::Picture(engine, steering, "Tilt", {{250.0f, 170.0f}, {360.0f, 240.0f}, {0.0f, 0.0f}});
    tilt->SetColor(theme::kPanel);
    tilt->SetRaycastTarget(false);
    ui::Icon(engine, &tilt->transform(), theme::kTilt, {{0.0f, 25.0f}, {150.0f, 150.0f}});
    engine::GameObject* hint = ui::TranslatedLabel(
        engine, &tilt->transform(), "Caption", "Наклоняйте устройство", "Tilt the device to steer",
        parts.texts, {{0.0f, -80.0f}, {340.0f, 34.0f}});
    ui::StyleText(*hint, theme::kSmallText, theme::kMutedText);
    tilt->gameObject().SetActive(false);
    widgets[2] = &tilt->gameObject();
    return widgets;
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

// A backdrop of the overlay's size (or `size`) with a title at height `titleY`.
engine::Image* OverlayPanel(DrivingParts& parts, engine::Transform* parent, const std::string& name,
                            Caption title, float titleY,
                            const engine::Vector2& size = {1400.0f, 900.0f}) {
    engine::Image* panel = ui::Picture(parts.engine, parent, name, {{0.0f, 0.0f}, size});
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

    // Over the whole screen, so that the strip of cards can run from edge to edge.
    engine::Image* panel =
        OverlayPanel(parts, menu, "LevelChooser", {"Выбор уровня", "Choose a level"}, 400.0f,
                     {1920.0f, 1080.0f});
    panel->SetColor(ui::theme::kBackdrop);
    engine::Transform* area = &panel->transform();
    // A strip of cards of one readable size, as the lobby's: the scrollbar under it slides the
    // strip from its first card at the screen's left margin to its last at the right one, and
    // cards past the screen's edge hide until it brings them in.
    const float span = static_cast<float>(count - 1) * kChooserSpacing;
    const float firstAt = -960.0f + kChooserMargin + kChooserCard.x * 0.5f;
    const float atStart = firstAt + span * 0.5f;
    const float travel = -2.0f * atStart;
    engine::GameObject* items =
        ui::Panel(engine, area, "Items", {{atStart, 80.0f}, {span + kChooserCard.x, 220.0f}});
    items->AddComponent<ui::OnScreenCards>();
    engine::Transform* cards = &items->transform();
    for (int level = 0; level < count; ++level) {
        const float x =
            (static_cast<float>(level) - 0.5f * static_cast<float>(count - 1)) * kChooserSpacing;
        LevelCard(engine, *cards, level, {{x, 0.0f}, kChooserCard}, parts.texts);
    }
    engine::Image* track =
        ui::Picture(engine, area, "Scrollbar", {{0.0f, -80.0f}, {1000.0f, 30.0f}});
    track->SetColor(kTrack);
    auto* bar = track->gameObject().AddComponent<engine::Scrollbar>();
    const float inView = (1920.0f - 2.0f * kChooserMargin) / (span + kChooserCard.x);
    bar->SetSize(std::min(inView, 1.0f));
    const engine::Ref<engine::UiRect> strip(items->GetComponent<engine::UiRect>());
    bar->onValueChanged.AddListener(
        engine::Ref<engine::Object>(strip), [strip, atStart, travel](float value) {
            if (engine::UiRect* live = strip.Get()) {
                live->SetAnchoredPosition({atStart + travel * value, 80.0f});
            }
        });

    auto* chooser = panel->gameObject().AddComponent<game::LevelSelect>();
    chooser->inGarage = false;
    chooser->loading = &loading;
    BindLevelCards(engine, parts.texts, *cards, *chooser);
    LevelPlayButton(engine, parts.texts, *area, {{-180.0f, -320.0f}, {300.0f, 90.0f}}, *chooser);
    engine::Button* back = ui::CaptionedButton(parts, area, "Back", "Назад", "Back",
                                               {{180.0f, -320.0f}, {300.0f, 90.0f}});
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
    // The driving controls and the gauges each come as one entry of the interface, so that
    // showing the interface again brings back the pedal of the throttle style, the widget of the
    // control scheme and the gauges the player kept, not every one of them.
    engine::Transform* pedals = &ui::Panel(engine, canvas, "Pedals", screen)->transform();
    const ui::Rect throttle{{-150.0f, 200.0f}, {200.0f, 320.0f}, {1.0f, 0.0f}};
    engine::Button* gasDefault =
        HeldControl(parts, pedals, "GasDefault", theme::kPedalThrottle, {"Газ", "Gas"}, throttle);
    engine::Button* gasAnalog = HeldControl(parts, pedals, "GasAnalog", theme::kPedalThrottle,
                                            {"Газ (плавно)", "Gas (analogue)"}, throttle);
    gasAnalog->gameObject().SetActive(false);
    HoldToDrive(gasDefault,
                [](kit::vehicle::OnScreenControls& c, bool held) { c.SetGasButton(held); });
    // The analogue pedal goes to full throttle while it is held (its travel comes with the
    // drawn pedal).
    HoldToDrive(gasAnalog, [](kit::vehicle::OnScreenControls& c, bool held) {
        c.SetGasPedal(held ? 1.0f : 0.0f);
    });
    engine::Button* brake =
        HeldControl(parts, pedals, "Brake", theme::kPedalBrake, {"Тормоз", "Brake"},
                    {{-385.0f, 150.0f}, {230.0f, 220.0f}, {1.0f, 0.0f}});
    HoldToDrive(brake,
                [](kit::vehicle::OnScreenControls& c, bool held) { c.SetBrakeButton(held); });
    engine::Button* handbrake =
        HeldControl(parts, pedals, "Handbrake", theme::kHandbrake, {"Ручник", "Handbrake"},
                    {{-385.0f, 385.0f}, {230.0f, 210.0f}, {1.0f, 0.0f}});
    HoldToDrive(handbrake,
                [](kit::vehicle::OnScreenControls& c, bool held) { c.SetHandbrakeButton(held); });
    pause->GasDefault = &gasDefault->gameObject();
    pause->GasAnalog = &gasAnalog->gameObject();
    const std::array<engine::GameObject*, 3> schemes = SchemeWidgets(parts, pedals);
    if (auto* spawn = engine.FindObjectOfType<game::DrivableCarSpawn>(true)) {
        for (std::size_t i = 0; i < schemes.size(); ++i) {
            spawn->schemeControls[i] = schemes[i];
        }
    }
    engine::GameObject* gauges = ui::Panel(engine, canvas, "Gauges", screen);
    pause->speedometer = Gauge(parts, &gauges->transform(), "Speedometer", theme::kSpeedDial,
                               {"Спидометр", "Speedometer"},
                               {{-165.0f, 165.0f}, {300.0f, 300.0f}, {0.5f, 0.0f}}, true);
    pause->tahometer =
        Gauge(parts, &gauges->transform(), "Tahometer", theme::kRevDial, {"Тахометр", "Tachometer"},
              {{165.0f, 165.0f}, {300.0f, 300.0f}, {0.5f, 0.0f}}, false);
    // The rev bar runs over both dials and goes with the rev counter: a row of lamps lit with
    // the engine speed, which drops back at every change up.
    engine::Image* revBar = ui::Picture(engine, &pause->tahometer->transform(), "RevBar",
                                        {{-165.0f, 185.0f}, {600.0f, 40.0f}});
    revBar->SetSprite(std::string(theme::kRevBar));
    revBar->SetFillAmount(0.0f);
    revBar->SetRaycastTarget(false);
    revBar->gameObject().AddComponent<game::SpeedometrLerp>()->revBar = revBar;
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
                            "Show interface", {{-190.0f, -45.0f}, {340.0f, 60.0f}, {1.0f, 1.0f}});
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
