/*
 * Builds the drone and the touch interface around it, and does no work of its own per frame: each
 * widget's event is bound to a method of a game component, and the widgets are stored in the
 * fields those components hold. BuildVehicleUi makes the drone first, as the panels need its
 * controller, then the holder with the manager, and under the holder the menu, the door panel and
 * the drone panel. Last it lists the existing buttons that drone mode fades and applies the
 * language to the texts added here, counted from a mark taken before the first label.
 */
#include "content/driving/DrivingParts.h"
#include "content/driving/DroneModel.h"
#include "content/ui/AnimatedPanel.h"
#include "content/ui/Theme.h"
#include "content/ui/UiBuilder.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiRect.h"
#include "game/cameras/CameraManager.h"
#include "game/drone/DroneController.h"
#include "game/hud/CarUiManager.h"
#include "game/hud/PauseMen.h"
#include "game/hud/SliderMenuAnimation.h"
#include "game/hud/SliderNew.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/input/TouchPad.h"
#include "kit/input/VirtualJoystick.h"

#include <array>
#include <cstddef>
#include <string>

// The vehicle controls of a driving scene: the menu that opens the drone and the doors, the
// game's drone with its panel (settings, toggles, joystick, hold sliders, touch pad), and the
// door panel. Drone mode swaps the car's driving controls for the drone's and shows the view
// from the drone through the scene's camera brain.

namespace content::driving {

namespace {

namespace theme = ui::theme;

// The two wordings of one label, handed to TranslatedLabel with the Russian first. The pointers
// own nothing; the callers here pass string literals, which last as long as the program.
struct Caption {
    const char* russian;
    const char* english;
};

// Where the drone's camera films from, behind and above the drone in its own view, so that the
// player sees what is flown.
constexpr engine::Vector3 kDroneViewOffset{0.0f, 0.18f, -1.4f};
// Above the chase camera and any other rig camera of the scene.
constexpr int kDronePriority = 20;

// A listener that calls `call(manager, value)` while the manager lives.
template <class Call>
void OnSlide(engine::Slider* slider, game::CarUiManager* manager, Call call) {
    // The manager goes in twice: as the listener's owner, and as a handle that the lambda asks
    // again at each slide. Once the manager is gone the handle gives null and the slide does
    // nothing.
    slider->onValueChanged.AddListener(
        engine::Ref<engine::Object>(manager),
        [handle = engine::Ref<game::CarUiManager>(manager), call](float value) {
            if (game::CarUiManager* live = handle.Get()) {
                call(*live, value);
            }
        });
}

// Reuses a group that is already there, so two calls for one object give the same group, not a
// second component. The reference is good only while the object keeps that component.
engine::CanvasGroup& GroupOn(engine::GameObject& object) {
    auto* group = object.GetComponent<engine::CanvasGroup>();
    return group != nullptr ? *group : *object.AddComponent<engine::CanvasGroup>();
}

// Callers pass either a label's own object or that of a captioned button.
void StyleSmall(engine::GameObject& label) {
    ui::StyleText(label, theme::kSmallText, theme::kText);
}

// A settings row: its caption at the left and the slider beside it.
engine::Slider* SettingRow(DrivingParts& parts, engine::Transform* panel, const char* name,
                           Caption caption, float y, float min, float max, float value) {
    // Read as centres and sizes, the caption spans -245 to -55 and the slider -45 to 235. That
    // leaves a gap of 10 and fits the 520 wide settings panel, which reaches 260 to each side.
    engine::GameObject* label =
        ui::TranslatedLabel(parts.engine, panel, std::string(name) + "Caption", caption.russian,
                            caption.english, parts.texts, {{-150.0f, y}, {190.0f, 48.0f}});
    StyleSmall(*label);
    // The opening value is set before the caller adds a listener, so no listener added later hears
    // of it. That is why BuildDrone writes the same speed, 5, and sensitivity, 6, into the
    // controller itself; change both places together.
    return ui::Slider(parts.engine, panel, name, min, max, false, value,
                      {{95.0f, y}, {280.0f, 44.0f}});
}

// A drone toggle: its icon, its state lamp in the corner and its caption under it.
engine::Button* ToggleButton(DrivingParts& parts, engine::Transform* panel, const char* name,
                             std::string_view icon, Caption caption, float x,
                             engine::Image*& state) {
    engine::Button* button = ui::Button(parts.engine, panel, name, {{x, 0.0f}, {150.0f, 130.0f}});
    ui::Icon(parts.engine, &button->transform(), icon, {{0.0f, 28.0f}, {52.0f, 52.0f}});
    // The lamp goes back to the caller through `state`, a reference to its pointer, because the
    // return value is already taken by the button.
    state =
        ui::Picture(parts.engine, &button->transform(), "State", {{54.0f, 44.0f}, {28.0f, 28.0f}});
    // Opens as off, with the same sprite that BuildVehicleUi gives the manager as
    // `inactiveDroneImage`.
    state->SetSprite(std::string(theme::kToggleOff));
    state->SetColor(theme::kText);
    // The lamp lies on top of the button, so it must not catch the pointer, or a press on that
    // corner would miss the button.
    state->SetRaycastTarget(false);
    engine::GameObject* label =
        ui::TranslatedLabel(parts.engine, &button->transform(), "Caption", caption.russian,
                            caption.english, parts.texts, {{0.0f, -32.0f}, {146.0f, 60.0f}});
    ui::StyleText(*label, 22, theme::kText);
    return button;
}

// A hold slider: a vertical spring-loaded handle from -100 to 100 with the hold's component on
// it, its pointer down and up bound to the hold's start and stop.
game::SliderNew* HoldSlider(DrivingParts& parts, engine::Transform* parent, const char* name,
                            Caption caption, const ui::Rect& rect) {
    // The handle runs from -100 to 100 and rests at 0, whatever it controls. The range of the
    // controlled value is separate: the caller sets `minValue` and `maxValue` on the returned
    // hold.
    engine::Slider* handle =
        ui::Slider(parts.engine, parent, name, -100.0f, 100.0f, false, 0.0f, rect);
    handle->SetDirection(engine::UiDirection::BottomToTop);
    auto* hold = handle->gameObject().AddComponent<game::SliderNew>();
    hold->slider = handle;
    auto* events = handle->gameObject().AddComponent<engine::PointerEvents>();
    // Both listeners copy this handle and test it at each event, so a press or release that comes
    // after the hold is gone is ignored.
    const engine::Ref<game::SliderNew> held(hold);
    events->onPointerDown.AddListener([held](const engine::PointerEvent&) {
        if (game::SliderNew* live = held.Get()) {
            live->StartDrag();
        }
    });
    events->onPointerUp.AddListener([held](const engine::PointerEvent&) {
        if (game::SliderNew* live = held.Get()) {
            live->StopSlider();
        }
    });
    // Placed from the slider's height: for 340 the centre is 170 + 24 = 194 above the slider's
    // own, so the lower edge of the 36 high caption is at 176, 6 above the slider's end.
    engine::GameObject* label = ui::TranslatedLabel(
        parts.engine, &handle->transform(), "Caption", caption.russian, caption.english,
        parts.texts, {{0.0f, rect.size.y * 0.5f + 24.0f}, {160.0f, 36.0f}});
    StyleSmall(*label);
    return hold;
}

::DroneController* BuildDrone(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::GameObject* drone = BuildDroneBody(engine, parts.world, "Drone");
    engine::GameObject* look = engine.CreateObject("Look", &drone->transform());
    engine::GameObject* aim = engine.CreateObject("Aim", &look->transform());
    // The point is a child of the look, 10 units along its local z, so turning the look swings it
    // around the drone. After a quarter turn about the vertical it lies 10 units to the side, and
    // the camera aiming at it turns as far.
    aim->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
    // The camera's object shares the look's parent and place, so that aiming at the aim point
    // it turns as the look does.
    engine::GameObject* view = engine.CreateObject("DroneCamera", &drone->transform());
    auto* camera = view->AddComponent<kit::camera::VirtualCamera>();
    camera->lookAt = &aim->transform();
    camera->bodyOffset = kDroneViewOffset;
    camera->priority = kDronePriority;

    auto* controller = drone->AddComponent<::DroneController>();
    // Taken from the object BuildDroneBody returned, so that builder has to put the rigid body on
    // the drone's root object.
    controller->body = drone->GetComponent<engine::Rigidbody>();
    controller->rotTarget = &look->transform();
    controller->lookTarget = &aim->transform();
    controller->virtualCamera = camera;
    controller->clearance = kDroneRadius;
    // As the settings sliders open (and as their reset leaves them).
    controller->speed = 5.0f;
    controller->sensitivity = 6.0f;

    // Never hidden: it hands the view back when the drone is recalled.
    engine.CreateObject("CameraBrain", parts.world)->AddComponent<kit::camera::CameraBrain>();
    return controller;
}

// The door panel: a button per door the car may have, two columns of side doors and the boot.
engine::GameObject* BuildDoorPanel(DrivingParts& parts, engine::Transform* holder,
                                   game::CarUiManager& manager) {
    // Hangs from the top right corner in line with the menu. The menu's lower edge is at -210 - 90
    // = -300 and this panel's upper edge at -450 + 140 = -310, so they stay 10 apart when both are
    // open.
    engine::Image* panel = ui::Picture(parts.engine, holder, "DoorPanel",
                                       {{-430.0f, -450.0f}, {320.0f, 280.0f}, {1.0f, 1.0f}});
    panel->SetColor(theme::kPanel);
    // One row of the table below. The member pointer lets a single loop bind a different manager
    // method to each button; every such method must take nothing and return nothing.
    struct Door {
        Caption caption;
        ui::Rect rect;
        void (game::CarUiManager::*open)();
    };
    // The order is part of the wiring: the entry at index 0 becomes the object Door1, calls
    // OpenDoor1 and fills `doorButtons[0]`. Moving a row without its method would put a button in
    // another door's slot.
    const std::array<Door, 5> doors{{
        {{"Перед. лев.", "Front left"},
         {{-77.0f, 90.0f}, {146.0f, 76.0f}},
         &game::CarUiManager::OpenDoor1},
        {{"Перед. прав.", "Front right"},
         {{77.0f, 90.0f}, {146.0f, 76.0f}},
         &game::CarUiManager::OpenDoor2},
        {{"Задн. лев.", "Rear left"},
         {{-77.0f, 0.0f}, {146.0f, 76.0f}},
         &game::CarUiManager::OpenDoor3},
        {{"Задн. прав.", "Rear right"},
         {{77.0f, 0.0f}, {146.0f, 76.0f}},
         &game::CarUiManager::OpenDoor4},
        {{"Багажник", "Boot"}, {{0.0f, -90.0f}, {300.0f, 76.0f}}, &game::CarUiManager::OpenDoor5},
    }};
    for (std::size_t i = 0; i < doors.size(); ++i) {
        engine::Button* button =
            ui::CaptionedButton(parts, &panel->transform(), "Door" + std::to_string(i + 1),
                                doors[i].caption.russian, doors[i].caption.english, doors[i].rect);
        StyleSmall(button->gameObject());
        ui::OnClick(button, &manager, doors[i].open);
        // Indexed without a check, so `doorButtons` needs at least as many slots as the table has
        // rows.
        manager.doorButtons[i] = &button->gameObject();
    }
    // Hidden once its buttons are in place. The returned object is what the menu component
    // receives as its `OpenDoorPanel`.
    panel->gameObject().SetActive(false);
    return &panel->gameObject();
}

// Fills the manager's drone fields while it builds. Settings, toggles, joystick and hold sliders
// are children of one panel and are shown or hidden with it; the touch pad hangs on the holder
// instead and is switched separately.
void BuildDronePanel(DrivingParts& parts, engine::Transform* holder, game::CarUiManager& manager,
                     ::DroneController& drone) {
    engine::Engine& engine = parts.engine;
    // The same size as the holder, so a child anchored to a corner of this panel lands in the same
    // corner of the holder.
    const ui::Rect screen{{0.0f, 0.0f}, {1920.0f, 1080.0f}};
    engine::GameObject* panelDrone = ui::Panel(engine, holder, "DronePanel", screen);
    engine::Transform* area = &panelDrone->transform();

    // ---- Settings ----
    engine::Image* settings =
        ui::Picture(engine, area, "Settings", {{290.0f, 595.0f}, {520.0f, 330.0f}, {0.0f, 0.0f}});
    settings->SetColor(theme::kPanel);
    engine::Transform* rows = &settings->transform();
    // Rows step down by 52 from 130 to -78, which leaves 4 between captions 48 high. The next
    // step, -130, is where the reset button sits, so a further row needs a taller panel.
    manager.rotSlider =
        SettingRow(parts, rows, "Roll", {"Наклон", "Roll"}, 130.0f, -45.0f, 45.0f, 0.0f);
    manager.fovSlider =
        SettingRow(parts, rows, "Fov", {"Обзор", "View"}, 78.0f, 20.0f, 100.0f, 60.0f);
    manager.speedSlider =
        SettingRow(parts, rows, "Speed", {"Скорость", "Speed"}, 26.0f, 1.0f, 20.0f, 5.0f);
    manager.ChangeSliderSpeed =
        SettingRow(parts, rows, "FineSpeed", {"Медленно", "Slow speed"}, -26.0f, 0.2f, 5.0f, 1.0f);
    manager.sensSlider = SettingRow(parts, rows, "Sensitivity", {"Чувствит.", "Look rate"}, -78.0f,
                                    1.0f, 20.0f, 6.0f);
    OnSlide(manager.rotSlider.Get(), &manager,
            [](game::CarUiManager& m, float v) { m.ChangeRotation(v); });
    // The view angle skips the manager and goes straight to the controller, so this listener is
    // tied to the drone's life, not the manager's. The zoom hold below takes the other route,
    // through the manager's `ChangeFov`.
    const engine::Ref<::DroneController> lens(&drone);
    manager.fovSlider->onValueChanged.AddListener(engine::Ref<engine::Object>(&drone),
                                                  [lens](float v) {
                                                      if (::DroneController* live = lens.Get()) {
                                                          live->ChangeFOV(v);
                                                      }
                                                  });
    OnSlide(manager.speedSlider.Get(), &manager,
            [](game::CarUiManager& m, float v) { m.ChangeSpeed(v); });
    // The manager's method takes the slider itself, so the lambda ignores the value it is given.
    // The plain pointer is that of the very slider whose event runs the lambda.
    engine::Slider* fine = manager.ChangeSliderSpeed.Get();
    OnSlide(fine, &manager, [fine](game::CarUiManager& m, float) { m.ChangeSpeedSamDrone(fine); });
    OnSlide(manager.sensSlider.Get(), &manager,
            [](game::CarUiManager& m, float v) { m.ChangeSens(v); });
    engine::Button* reset = ui::CaptionedButton(parts, rows, "Reset", "Сбросить", "Reset",
                                                {{0.0f, -132.0f}, {300.0f, 50.0f}});
    ui::OnClick(reset, &manager, &game::CarUiManager::ResetSliderValue);

    // ---- Toggles ----
    engine::GameObject* toggles =
        ui::Panel(engine, area, "Toggles", {{790.0f, -185.0f}, {480.0f, 130.0f}, {0.0f, 1.0f}});
    // ToggleButton fills these while the arguments of the OnClick calls are worked out, so they
    // may be handed to the manager only after all three calls.
    engine::Image* lookState = nullptr;
    engine::Image* carState = nullptr;
    engine::Image* shakeState = nullptr;
    ui::OnClick(ToggleButton(parts, &toggles->transform(), "LookCar", theme::kDroneIcon,
                             {"На машину", "Look at car"}, -160.0f, lookState),
                &manager, &game::CarUiManager::LookTarget);
    ui::OnClick(ToggleButton(parts, &toggles->transform(), "CarInput", theme::kSteeringWheel,
                             {"Вести машину", "Drive car"}, 0.0f, carState),
                &manager, &game::CarUiManager::OnCarInput);
    // Mind the names: the shake toggle is bound to `ChangeSpeedDrone` and its lamp is
    // `droneSpeedImage`, while the speed slider above calls `ChangeSpeed`.
    ui::OnClick(ToggleButton(parts, &toggles->transform(), "Shake", theme::kTilt,
                             {"Тряска", "Shake"}, 160.0f, shakeState),
                &manager, &game::CarUiManager::ChangeSpeedDrone);
    manager.lookCarImage = lookState;
    manager.carInputImage = carState;
    manager.droneSpeedImage = shakeState;
    engine::Button* hide =
        ui::CaptionedButton(parts, area, "HidePanels", "Скрыть", "Hide",
                            {{1110.0f, -185.0f}, {130.0f, 130.0f}, {0.0f, 1.0f}});
    StyleSmall(hide->gameObject());
    ui::OnClick(hide, &manager, &game::CarUiManager::HideCanvas);
    // The hide button is a child of the whole area, not of the toggles, so it belongs to neither
    // group and what is done to these two does not reach it.
    manager.offPanelsDrone = {&GroupOn(settings->gameObject()), &GroupOn(*toggles)};

    // ---- Flying ----
    engine::Image* ring =
        ui::Picture(engine, area, "Joystick", {{230.0f, 230.0f}, {340.0f, 340.0f}, {0.0f, 0.0f}});
    ring->SetSprite(std::string(theme::kJoystickRing));
    ring->SetColor(theme::kText);
    auto* stick = ring->gameObject().AddComponent<kit::input::VirtualJoystick>();
    engine::Image* knob =
        ui::Picture(engine, &ring->transform(), "Knob", {{0.0f, 0.0f}, {130.0f, 130.0f}});
    knob->SetSprite(std::string(theme::kJoystickKnob));
    knob->SetColor({0.85f, 0.87f, 0.92f, 0.95f});
    // The joystick component sits on the ring, so a touch that starts on the knob has to pass
    // through to the ring.
    knob->SetRaycastTarget(false);
    stick->knob = knob->gameObject().GetComponent<engine::UiRect>();
    manager.droneJoystick = &ring->gameObject();

    game::SliderNew* height = HoldSlider(parts, area, "Height", {"Высота", "Height"},
                                         {{470.0f, 230.0f}, {90.0f, 340.0f}, {0.0f, 0.0f}});
    height->minValue = -1.0f;
    height->maxValue = 1.0f;
    height->endRevert = true;
    // A push of velocity each physics step, as the height it changes is the body's.
    height->isFixedUpdate = true;
    game::SliderNew* zoom = HoldSlider(parts, area, "Zoom", {"Обзор", "Zoom"},
                                       {{595.0f, 230.0f}, {90.0f, 340.0f}, {0.0f, 0.0f}});
    // The same range and opening value as the "Fov" settings row, so keep the two in step. 60 is
    // the middle of 20 to 100, just as the resting handle is in the middle of its travel.
    zoom->minValue = 20.0f;
    zoom->maxValue = 100.0f;
    zoom->value = 60.0f;
    zoom->startValue = 60.0f;
    // Up is closer in: a narrower view.
    zoom->invert = true;
    manager.heightSliderNew = height;
    manager.fovSliderNew = zoom;
    // A hold's event carries no value, so each listener passes the hold itself for the manager to
    // read. The manager is tested first, and nothing is called once it is gone.
    const engine::Ref<game::CarUiManager> owner(&manager);
    const engine::Ref<game::SliderNew> climb(height);
    height->onValueChanged.AddListener(engine::Ref<engine::Object>(&manager), [owner, climb] {
        if (game::CarUiManager* live = owner.Get()) {
            live->ChangeHeight(climb.Get());
        }
    });
    const engine::Ref<game::SliderNew> view(zoom);
    zoom->onValueChanged.AddListener(engine::Ref<engine::Object>(&manager), [owner, view] {
        if (game::CarUiManager* live = owner.Get()) {
            live->ChangeFov(view.Get());
        }
    });
    // Switched off last, with everything built above inside it; the touch pad below needs its own
    // call.
    panelDrone->SetActive(false);
    manager.panelDrone = panelDrone;

    // ---- The touch pad that turns the view ----
    engine::Image* pad =
        ui::Picture(engine, holder, "TouchPad", {{0.0f, 580.0f}, {620.0f, 400.0f}, {0.5f, 0.0f}});
    pad->SetSprite(std::string(theme::kTouchPad));
    // On a 1920 wide holder the pad covers 650 to 1270 across, clear of the settings panel, which
    // ends at 550, and of the zoom hold, which ends at 640.
    auto* touch = pad->gameObject().AddComponent<kit::input::TouchPad>();
    touch->horizontalAxis = "WW";
    touch->verticalAxis = "SS";
    pad->gameObject().SetActive(false);
    manager.TchPad = &pad->gameObject();
}

} // namespace

// Call it after the cameras, the pedals, the pause menu and the other interface buttons exist:
// they are looked up once, here, and one that is not found is passed over without a message. Only
// a lacking world root or canvas is an error, and it is tested before anything is made, so nothing
// is left half built.
void BuildVehicleUi(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    if (parts.world == nullptr || parts.canvas == nullptr) {
        engine.log().Error("Vehicle controls: the scene has no world root or no canvas");
        return;
    }
    // Must be read before the first label is made. If the list holds 12 texts now, this section's
    // own begin at index 12.
    const std::size_t firstText = parts.texts.rus.size();
    engine::Transform* canvas = parts.canvas;
    ::DroneController* drone = BuildDrone(parts);

    engine::GameObject* holder =
        ui::Panel(engine, canvas, "VehicleUi", {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    // Both components sit on the holder and not on a panel that is switched off below, so hiding a
    // panel does not switch them off with it.
    auto* manager = holder->AddComponent<game::CarUiManager>();
    auto* menus = holder->AddComponent<game::SliderMenuAnimation>();
    manager->MyDrone = drone;
    manager->activeDroneImage = std::string(theme::kToggleOn);
    manager->inactiveDroneImage = std::string(theme::kToggleOff);

    // ---- The menu: the drone and the doors ----
    engine::Button* menuButton =
        ui::CaptionedButton(parts, &holder->transform(), "MenuButton", "Меню", "Menu",
                            {{-140.0f, -160.0f}, {240.0f, 80.0f}, {1.0f, 1.0f}});
    ui::OnClick(menuButton, menus, &game::SliderMenuAnimation::ShowHideMenu);
    engine::Image* menu = ui::Picture(engine, &holder->transform(), "Menu",
                                      {{-430.0f, -210.0f}, {300.0f, 180.0f}, {1.0f, 1.0f}});
    menu->SetColor(theme::kPanel);
    menu->gameObject().AddComponent<engine::Animator>();
    // The offset is one menu width, 300, to the right; a wider menu needs a larger one.
    menu->gameObject().AddComponent<ui::AnimatedPanel>()->hiddenOffset = {300.0f, 0.0f};
    engine::Button* droneButton =
        ui::IconButton(parts, &menu->transform(), "Drone", theme::kDroneIcon, "Дрон", "Drone",
                       {{0.0f, 42.0f}, {270.0f, 72.0f}});
    ui::OnClick(droneButton, manager, &game::CarUiManager::Drone);
    engine::Button* doorButton =
        ui::IconButton(parts, &menu->transform(), "Doors", theme::kDoorIcon, "Двери", "Doors",
                       {{0.0f, -42.0f}, {270.0f, 72.0f}});
    ui::OnClick(doorButton, menus, &game::SliderMenuAnimation::ShowHideOpenDoorPanel);
    manager->doorButton = &doorButton->gameObject();
    // From the cockpit the doors cannot be seen: the camera switching hides their button there.
    if (engine::Transform* cameras = parts.world->Find("Cameras")) {
        // With no "Cameras" object, or none that carries the switching, the door button simply
        // takes no part in it.
        if (auto* switching = cameras->gameObject().GetComponent<game::CameraManager>()) {
            switching->OpenDoorButton = &doorButton->gameObject();
        }
    }
    menus->PanelMenu = &menu->gameObject();
    menus->OpenDoorPanel = BuildDoorPanel(parts, &holder->transform(), *manager);

    BuildDronePanel(parts, &holder->transform(), *manager, *drone);

    // ---- What the drone mode swaps and fades ----
    if (engine::Transform* pedals = canvas->Find("Pedals")) {
        manager->MainControllButtonsl = &pedals->gameObject();
    }
    // A copy, so that adding the two named buttons leaves the scene's shared list as it was.
    std::vector<engine::GameObject*> others = parts.hud;
    for (const char* name : {"PauseButton", "HideInterface"}) {
        if (engine::Transform* button = canvas->Find(name)) {
            others.push_back(&button->gameObject());
        }
    }
    for (engine::GameObject* button : others) {
        // Each entry is dereferenced, so the shared list must hold no null pointers. GroupOn adds
        // a group where a button has none yet.
        manager->Knopki.emplace_back(&GroupOn(*button));
    }
    // The screenshot mode clears these with the rest of the interface, and a run's result
    // panels open over a clear screen.
    if (auto* pause = engine.FindObjectOfType<game::PauseMen>(true)) {
        pause->buttons.emplace_back(holder);
    }
    // A scene may come without a run; the holder is then listed with the pause menu alone, if
    // there is one.
    if (parts.run != nullptr) {
        parts.run->SetFalseObjects.emplace_back(holder);
    }

    // Comes last because it works on the finished tree: a label made after this call would miss
    // it.
    ui::SwitchLanguage(*holder, parts.texts, firstText);
}

} // namespace content::driving
