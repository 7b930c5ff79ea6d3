#include "content/driving/DrivingParts.h"
#include "content/driving/DroneModel.h"
#include "content/ui/Theme.h"
#include "content/ui/UiBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/drone/tarvix/DragPanel.h"
#include "game/drone/tarvix/DroneController.h"
#include "game/drone/tarvix/DroneManager.h"
#include "game/drone/tarvix/UIButton.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/vehicle/VehicleController.h"

#include <string>

// The drone module, as the free ride offers it: the "Quadcopter" button shows its drone a few
// metres above the car, with its own controls (six hold buttons, a drag-to-look area, a field
// of view slider) and its own camera, which is the view while it flies; "Close" puts it away.
// It shares nothing with the game's drone of the vehicle controls.

namespace content::driving {

namespace {

namespace theme = ui::theme;

// Where the module's drone appears: this far above the car.
constexpr float kStartHeight = 3.0f;
// Above every other rig camera of the scene.
constexpr int kModulePriority = 30;

Tarvix::Drone::UIButton* HoldButton(DrivingParts& parts, engine::Transform* parent,
                                    const char* name, std::string_view icon,
                                    const engine::Vector2& at) {
    engine::Image* face =
        ui::Picture(parts.engine, parent, name, {at, {140.0f, 140.0f}, {0.0f, 0.0f}});
    auto* button = face->gameObject().AddComponent<Tarvix::Drone::UIButton>();
    face->SetColor(button->_normalColor);
    button->_image = face;
    ui::Icon(parts.engine, &face->transform(), icon, {{0.0f, 0.0f}, {84.0f, 84.0f}});
    return button;
}

} // namespace

void BuildDroneKit(DrivingParts& parts, engine::GameObject& holder) {
    engine::Engine& engine = parts.engine;
    auto* manager = holder.AddComponent<Tarvix::Drone::DroneManager>();

    engine::GameObject* drone = BuildDroneBody(engine, parts.world, "DroneKit");
    auto* body = drone->GetComponent<engine::Rigidbody>();
    auto* flight = drone->AddComponent<Tarvix::Drone::DroneController>();
    flight->rb = body;
    // The module's camera keeps its settings; its rig camera, above the game drone's, shows
    // its view through the scene's main camera while the module's drone flies.
    engine::GameObject* eye = engine.CreateObject("Camera", &drone->transform());
    eye->transform().SetLocalPosition({0.0f, 0.3f, -1.2f});
    eye->transform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    auto* view = eye->AddComponent<kit::camera::VirtualCamera>();
    view->lensCamera = camera;
    view->priority = kModulePriority;
    manager->_drone = drone;
    manager->_camera = camera;

    const ui::Rect screen{{0.0f, 0.0f}, {1920.0f, 1080.0f}};
    engine::GameObject* controls = ui::Panel(engine, parts.canvas, "DroneKit", screen);
    engine::Transform* area = &controls->transform();
    engine::Image* look =
        ui::Picture(engine, area, "Look", {{-520.0f, 420.0f}, {760.0f, 560.0f}, {1.0f, 0.0f}});
    look->SetSprite(std::string(theme::kTouchPad));
    flight->_dragPanel = look->gameObject().AddComponent<Tarvix::Drone::DragPanel>();
    flight->_forwardButton = HoldButton(parts, area, "Forward", theme::kArrowUp, {250.0f, 390.0f});
    flight->_backButton = HoldButton(parts, area, "Back", theme::kArrowDown, {250.0f, 110.0f});
    flight->_leftButton = HoldButton(parts, area, "Left", theme::kArrowLeft, {100.0f, 250.0f});
    flight->_rightButton = HoldButton(parts, area, "Right", theme::kArrowRight, {400.0f, 250.0f});
    flight->_upButton = HoldButton(parts, area, "Up", theme::kClimb, {560.0f, 390.0f});
    flight->_downButton = HoldButton(parts, area, "Down", theme::kDescend, {560.0f, 110.0f});

    engine::GameObject* caption =
        ui::TranslatedLabel(engine, area, "FovCaption", "Обзор", "Field of view", parts.texts,
                            {{-330.0f, -170.0f}, {220.0f, 50.0f}, {0.5f, 1.0f}});
    ui::StyleText(*caption, theme::kSmallText, theme::kText);
    engine::Slider* fov = ui::Slider(engine, area, "Fov", 20.0f, 100.0f, false, 60.0f,
                                     {{0.0f, -170.0f}, {440.0f, 50.0f}, {0.5f, 1.0f}});
    fov->onValueChanged.AddListener(
        engine::Ref<engine::Object>(manager),
        [kit = engine::Ref<Tarvix::Drone::DroneManager>(manager)](float value) {
            if (Tarvix::Drone::DroneManager* live = kit.Get()) {
                live->SetFoV(value);
            }
        });
    engine::Button* close =
        ui::CaptionedButton(parts, area, "Close", "Закрыть", "Close",
                            {{-140.0f, -260.0f}, {240.0f, 80.0f}, {1.0f, 1.0f}});
    // While the module flies, the car's own controls and the camera buttons make way for its
    // controls.
    const auto carControls = [canvas = parts.canvas](bool shown) {
        for (const char* name : {"Pedals", "VehicleUi", "CameraButtons"}) {
            if (engine::Transform* own = canvas->Find(name)) {
                own->gameObject().SetActive(shown);
            }
        }
    };
    close->onClick.AddListener(engine::Ref<engine::Object>(close), [&engine, carControls] {
        Tarvix::Drone::DroneManager::Disable(engine);
        carControls(true);
    });
    controls->SetActive(false);
    manager->_canvas = controls;

    engine::Button* open =
        ui::CaptionedButton(parts, parts.canvas, "Quadcopter", "Квадрокоптер", "Quadcopter",
                            {{400.0f, -60.0f}, {240.0f, 80.0f}, {0.0f, 1.0f}});
    // The engine owns the button and so outlives this listener.
    open->onClick.AddListener(engine::Ref<engine::Object>(open), [&engine, carControls] {
        const kit::vehicle::VehicleController* car =
            kit::vehicle::VehicleController::Active(engine);
        const engine::Vector3 at =
            car != nullptr ? car->transform().position() : engine::Vector3::Zero;
        Tarvix::Drone::DroneManager::Enable(engine, at + engine::Vector3::Up * kStartHeight);
        carControls(false);
    });
    parts.hud.push_back(&open->gameObject());
}

} // namespace content::driving
