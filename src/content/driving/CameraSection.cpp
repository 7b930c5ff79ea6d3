#include "content/driving/DrivingParts.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "game/cameras/CameraInput.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/CarFPSCamera.h"
#include "game/cameras/MyForCamera.h"
#include "game/cameras/PhotoOrbitCamera.h"
#include "game/cameras/SimpleCamera.h"
#include "game/hud/PhotoModeManager.h"
#include "game/hud/PhotoShutter.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/TagsAndLayers.h"
#include "kit/camera/FreeLookCamera.h"

#include <cstddef>
#include <string>

// The cameras of a driving scene besides the chase camera, and their interface. The switch
// button steps through the chase camera, the follow camera that keeps the start's angle on the
// car ("SimpleCamera"), the orbit camera that stays clear of walls ("MyForCamera", riding on
// the free-look rig, which a drag turns round the car) and the cockpit camera, which rides in
// the car on its mount. Dragging on the empty screen looks around in the cockpit. The photo
// button opens photo mode over a second canvas, "PhotoCanvas", which lies above the driving
// interface and stays visible while that is cleared: there the player turns and zooms the
// photo camera, and the cockpit settings panel sets the cockpit camera's placement.

namespace content::driving {

namespace {

constexpr float kViewDistance = 600.0f;
// The cockpit's near plane: the windscreen and the pillars are a hand away from the eye.
constexpr float kCockpitNearPlane = 0.05f;
constexpr engine::Color kBackdrop{0.05f, 0.06f, 0.08f, 0.85f};
// Where the follow camera starts, metres from the car at its spawn: ahead and to the right,
// looking back at the car's front quarter.
constexpr engine::Vector3 kSimpleCameraStart{3.2f, 1.5f, 6.5f};
// The orbit camera's rings round the car, wider than the rig's own so that a long car fits.
constexpr engine::Vector3 kOrbitRadiusHeight{7.0f, 2.4f, 0.0f};
// Degrees of orbit per reference pixel of drag on the orbit camera.
constexpr float kOrbitDegreesPerPixel = 0.25f;
// The cockpit placement's ranges, in car units (a wheel is one unit across).
constexpr float kSidewaysRange = 1.0f;
constexpr float kHeightRange = 0.6f;
constexpr float kForwardRange = 1.2f;
constexpr float kMinFov = 10.0f;
constexpr float kMaxFov = 120.0f;

struct Caption {
    const char* russian;
    const char* english;
};

// What blocks a view of the car: walls, rails, buildings, and the road, so that no camera goes
// under it; not the traffic nor the player's car.
std::uint32_t ViewObstacles() {
    return engine::PhysicsWorld::kDefaultRaycastLayers &
           ~((1u << kTrafficLayer) | (1u << game::PerevallWinOrLose::kPlayerLayer));
}

engine::Camera* AddCamera(engine::GameObject& object) {
    auto* camera = object.AddComponent<engine::Camera>();
    camera->SetFarClipPlane(kViewDistance);
    return camera;
}

engine::Image* ClearArea(engine::Engine& engine, engine::Transform* parent, std::string name) {
    engine::Image* area =
        ui::Picture(engine, parent, std::move(name), {{0.0f, 0.0f}, {1920.0f, 1080.0f}});
    area->SetColor(engine::Color::Clear);
    return area;
}

// The cockpit rig: the rig, its "Pivot", the placement the photo mode's sliders move and the
// camera under it.
game::CarFPSCamera* BuildCockpitRig(engine::Engine& engine, engine::Transform* world) {
    engine::GameObject* rigObject = engine.CreateObject("CockpitCamera", world);
    engine::GameObject* pivot = engine.CreateObject("Pivot", &rigObject->transform());
    engine::GameObject* placement = engine.CreateObject("Placement", &pivot->transform());
    placement->SetTag(std::string(kit::tag::kFpsCameraPivot));
    engine::GameObject* view = engine.CreateObject("FpsCamera", &placement->transform());
    view->SetTag(std::string(kit::tag::kFpsCamera));
    AddCamera(*view)->SetNearClipPlane(kCockpitNearPlane);
    auto* rig = rigObject->AddComponent<game::CarFPSCamera>();
    rig->pivot = pivot;
    return rig;
}

engine::Slider* PlacementSlider(DrivingParts& parts, engine::Transform* panel, const char* name,
                                Caption caption, float min, float max, float y) {
    ui::TranslatedLabel(parts.engine, panel, std::string(name) + "Caption", caption.russian,
                        caption.english, parts.texts, {{-330.0f, y}, {300.0f, 60.0f}});
    return ui::Slider(parts.engine, panel, name, min, max, false, 0.0f,
                      {{120.0f, y}, {560.0f, 40.0f}});
}

template <class Handler>
void OnSlide(engine::Slider* slider, game::PhotoModeManager* photo, Handler handler) {
    slider->onValueChanged.AddListener(
        engine::Ref<engine::Object>(photo),
        [handle = engine::Ref<game::PhotoModeManager>(photo), handler](float) {
            if (game::PhotoModeManager* live = handle.Get()) {
                (live->*handler)();
            }
        });
}

// The cockpit settings panel: the four placement sliders and the button that saves them.
engine::GameObject* BuildSettingsPanel(DrivingParts& parts, engine::Transform* photoCanvas,
                                       game::PhotoModeManager* photo) {
    // Over the whole screen, so that the cleared interface under it takes no press meanwhile.
    engine::Image* holder = ClearArea(parts.engine, photoCanvas, "FpsSettings");
    engine::Image* panel = ui::Picture(parts.engine, &holder->transform(), "Panel",
                                       {{0.0f, -250.0f}, {1000.0f, 520.0f}, {0.5f, 1.0f}});
    panel->SetColor(kBackdrop);
    engine::Transform* area = &panel->transform();
    ui::TranslatedLabel(parts.engine, area, "Title", "Камера в салоне", "Cockpit camera",
                        parts.texts, {{0.0f, 210.0f}, {700.0f, 60.0f}});
    photo->shirina = PlacementSlider(parts, area, "Sideways", {"Вбок", "Sideways"}, -kSidewaysRange,
                                     kSidewaysRange, 120.0f);
    photo->Height = PlacementSlider(parts, area, "Height", {"Высота", "Height"}, -kHeightRange,
                                    kHeightRange, 40.0f);
    photo->vilet = PlacementSlider(parts, area, "Forward", {"Вперёд", "Forward"}, -kForwardRange,
                                   kForwardRange, -40.0f);
    photo->Fov =
        PlacementSlider(parts, area, "Fov", {"Обзор", "Field of view"}, kMinFov, kMaxFov, -120.0f);
    photo->Fov->SetValueWithoutNotify(game::PhotoModeManager::kDefaultFov);
    OnSlide(photo->Height.Get(), photo, &game::PhotoModeManager::ChangeValueVISOTA);
    OnSlide(photo->shirina.Get(), photo, &game::PhotoModeManager::ChangeValueSHIRINA);
    OnSlide(photo->vilet.Get(), photo, &game::PhotoModeManager::ChangeValueVILET);
    OnSlide(photo->Fov.Get(), photo, &game::PhotoModeManager::ChangeFovFps);
    ui::OnClick(ui::CaptionedButton(parts, area, "Close", "Готово", "Done",
                                    {{0.0f, -210.0f}, {280.0f, 80.0f}}),
                photo, &game::PhotoModeManager::CloseFpsSettings);
    holder->gameObject().SetActive(false);
    return &holder->gameObject();
}

// Photo mode's own interface: the whole screen turns the photo camera, with the way out and
// the shutter's place along the bottom.
engine::GameObject* BuildPhotoPanel(DrivingParts& parts, engine::Transform* photoCanvas,
                                    game::PhotoModeManager* photo, game::PhotoOrbitCamera* orbit) {
    engine::Engine& engine = parts.engine;
    engine::Image* panel = ClearArea(engine, photoCanvas, "PhotoPanel");
    engine::Image* orbitArea = ClearArea(engine, &panel->transform(), "OrbitArea");
    auto* events = orbitArea->gameObject().AddComponent<engine::PointerEvents>();
    events->onDrag.AddListener(
        engine::Ref<engine::Object>(orbit),
        [handle = engine::Ref<game::PhotoOrbitCamera>(orbit)](const engine::PointerEvent& event) {
            if (game::PhotoOrbitCamera* live = handle.Get()) {
                live->Orbit(event.delta);
            }
        });
    ui::OnClick(ui::CaptionedButton(parts, &panel->transform(), "ClosePhoto", "Назад", "Back",
                                    {{-260.0f, 90.0f}, {240.0f, 90.0f}, {0.5f, 0.0f}}),
                photo, &game::PhotoModeManager::OpenPhotoMode);
    // The shutter: the same as the P key, a picture of the scene without this panel.
    engine::Button* shutter =
        ui::CaptionedButton(parts, &panel->transform(), "Shutter", "Снимок", "Photo",
                            {{0.0f, 90.0f}, {240.0f, 90.0f}, {0.5f, 0.0f}});
    engine::Transform* desk = parts.world->Find("PhotoShutter");
    if (auto* camera =
            desk != nullptr ? desk->gameObject().GetComponent<game::PhotoShutter>() : nullptr) {
        ui::OnClick(shutter, camera, &game::PhotoShutter::TakePhoto);
    } else {
        engine.log().Error("Cameras: the scene has no photo shutter for the photo panel");
    }
    panel->gameObject().SetActive(false);
    return &panel->gameObject();
}

} // namespace

void BuildCameras(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* world = parts.world;
    engine::GameObject* freeLook =
        world != nullptr ? engine.FindByPath(world->gameObject().name() + "/FreeLook") : nullptr;
    engine::GameObject* chase =
        world != nullptr ? engine.FindByPath(world->gameObject().name() + "/ChaseCamera") : nullptr;
    if (world == nullptr || parts.canvas == nullptr || freeLook == nullptr || chase == nullptr) {
        engine.log().Error("Cameras: the scene has no world, canvas or chase camera to build on");
        return;
    }
    const std::size_t firstText = parts.texts.rus.size();
    const engine::Transform* spawn = world->Find("CarSpawn");
    const engine::Vector3 start = spawn != nullptr ? spawn->position() : engine::Vector3::Zero;
    const engine::Quaternion heading =
        spawn != nullptr ? spawn->rotation() : engine::Quaternion::Identity;

    // ---- The cameras ----
    engine::GameObject* follow = engine.CreateObject("SimpleCamera", world);
    follow->transform().SetPosition(start + heading * kSimpleCameraStart);
    follow->transform().LookAt(start);
    AddCamera(*follow);
    follow->AddComponent<game::SimpleCamera>();

    // The orbit camera rides on the free-look rig, which starts behind the car.
    auto* rigOrbit = freeLook->GetComponent<kit::camera::FreeLookCamera>();
    rigOrbit->m_Orbits[kit::camera::FreeLookCamera::kMiddleOrbit] = {kOrbitRadiusHeight.y,
                                                                     kOrbitRadiusHeight.x};
    rigOrbit->m_XAxis.value = heading.EulerAngles().y;
    rigOrbit->aimHeight = 0.8f;
    engine::GameObject* orbitView = engine.CreateObject("MyForCamera", &freeLook->transform());
    AddCamera(*orbitView);
    // Its ray starts at the car's origin, on the ground, so the road would block it at once.
    orbitView->AddComponent<game::MyForCamera>()->maskObstacles =
        ViewObstacles() & ~(1u << kRoadLayer);

    game::CarFPSCamera* cockpit = BuildCockpitRig(engine, world);

    engine::GameObject* photoView = engine.CreateObject("PhotoCamera", world);
    AddCamera(*photoView);
    auto* photoOrbit = photoView->AddComponent<game::PhotoOrbitCamera>();
    photoOrbit->maskObstacles = ViewObstacles();
    photoView->SetActive(false);

    // The switching, never hidden: its start routine runs with the scene. The scene is heard
    // from here, so that hiding a camera's object never silences it.
    engine::GameObject* holder = engine.CreateObject("Cameras", world);
    holder->AddComponent<engine::AudioListener>();
    auto* manager = holder->AddComponent<game::CameraManager>();
    manager->camerasName = {chase->name(), follow->name(), orbitView->name()};
    auto* input = holder->AddComponent<game::CameraInput>();
    input->manager = manager;
    input->rig = cockpit;

    // ---- The driving interface's camera buttons ----
    engine::Transform* canvas = parts.canvas;
    auto* hudGroup = canvas->gameObject().AddComponent<engine::CanvasGroup>();
    // Under every other widget: a drag on the empty screen looks around in the cockpit and
    // turns the orbit camera round the car.
    // It goes with the rest of the interface when the player hides it, whose way back is a tap
    // anywhere.
    engine::Image* dragArea = ClearArea(engine, canvas, "DragArea");
    dragArea->transform().SetAsFirstSibling();
    parts.hud.push_back(&dragArea->gameObject());
    auto* drag = dragArea->gameObject().AddComponent<engine::PointerEvents>();
    drag->onDrag.AddListener(
        engine::Ref<engine::Object>(manager),
        [cameras = engine::Ref<game::CameraManager>(manager),
         rig = engine::Ref<game::CarFPSCamera>(cockpit),
         orbit = engine::Ref<kit::camera::FreeLookCamera>(rigOrbit),
         orbitCamera =
             engine::Ref<engine::GameObject>(orbitView)](const engine::PointerEvent& event) {
            const game::CameraManager* live = cameras.Get();
            if (live == nullptr) {
                return;
            }
            if (live->cockpitCurrent()) {
                if (game::CarFPSCamera* look = rig.Get()) {
                    look->OnDrag(event);
                }
                return;
            }
            const engine::Camera* now = live->current();
            kit::camera::FreeLookCamera* turn = orbit.Get();
            if (now != nullptr && turn != nullptr && &now->gameObject() == orbitCamera.Get()) {
                turn->m_XAxis.value += event.delta.x * kOrbitDegreesPerPixel;
                turn->m_YAxis.value =
                    engine::Mathf::Clamp(turn->m_YAxis.value - event.delta.y * 0.002f, 0.0f, 1.0f);
            }
        });

    engine::GameObject* buttons = ui::Panel(engine, canvas, "CameraButtons",
                                            {{-150.0f, 60.0f}, {260.0f, 260.0f}, {1.0f, 0.5f}});
    engine::Button* next =
        ui::CaptionedButton(parts, &buttons->transform(), "SwitchCamera", "Камера", "Camera",
                            {{0.0f, 70.0f}, {240.0f, 90.0f}});
    ui::OnClick(next, manager, &game::CameraManager::NextCam);
    engine::Button* photoButton =
        ui::CaptionedButton(parts, &buttons->transform(), "PhotoMode", "Фото", "Photo",
                            {{0.0f, -50.0f}, {240.0f, 90.0f}});
    engine::Button* settingsButton =
        ui::CaptionedButton(parts, &buttons->transform(), "CockpitSettings", "Настроить", "Adjust",
                            {{0.0f, -50.0f}, {240.0f, 90.0f}});
    settingsButton->gameObject().SetActive(false);
    manager->ButtonForPhotoMode = &photoButton->gameObject();
    manager->SettingsFpsCamera = &settingsButton->gameObject();
    input->switchButton = &next->gameObject();
    parts.hud.push_back(buttons);

    // ---- Photo mode ----
    auto* photo = holder->AddComponent<game::PhotoModeManager>();
    // A ranked run's result panels open on the interface that photo mode clears.
    if (parts.run != nullptr) {
        parts.run->photoMode = photo;
    }
    engine::Transform* photoCanvas =
        &ui::Panel(engine, nullptr, "PhotoCanvas", {{0.0f, 0.0f}, {1920.0f, 1080.0f}})->transform();
    photo->ButtonForCameras = &next->gameObject();
    photo->ButtonForCamerasSetting = &settingsButton->gameObject();
    photo->ButtonPanelPlashki = buttons;
    photo->MainCanvas = {hudGroup};
    photo->MainCamer = chase;
    photo->MainCameras = {follow, orbitView};
    photo->MyCameraManager = manager;
    photo->FreeCamera = photoView;
    photo->PhotoPanel = BuildPhotoPanel(parts, photoCanvas, photo, photoOrbit);
    photo->SettingsPanel = BuildSettingsPanel(parts, photoCanvas, photo);
    ui::OnClick(photoButton, photo, &game::PhotoModeManager::OpenPhotoMode);
    ui::OnClick(settingsButton, photo, &game::PhotoModeManager::OpenFpsSettings);

    // This section's texts open in the player's language.
    ui::SwitchLanguage(*holder, parts.texts, firstText);
}

} // namespace content::driving
