#include "content/driving/DrivingParts.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/SmoothFollow.h"
#include "game/hud/DrivableCar.h"
#include "game/hud/PhotoShutter.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/camera/FreeLookCamera.h"

namespace content::driving {

namespace {

// How far the driving camera sees; the renderer's haze fades the world out before it, and the
// traffic (which appears out of view, 250 to 280 m away) is well inside it.
constexpr float kViewDistance = 600.0f;

} // namespace

void BuildDrivingRig(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* world = parts.world;

    engine::GameObject* sun = engine.CreateObject("Light", world);
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->SetType(engine::LightType::Directional);

    // The free-look rig follows the car; the chase camera's own object is the rendered view.
    engine::GameObject* rig = engine.CreateObject("FreeLook", world);
    rig->AddComponent<kit::camera::FreeLookCamera>();

    engine::GameObject* view = engine.CreateObject("ChaseCamera", world);
    view->SetTag(std::string(engine::Camera::kMainCameraTag));
    view->transform().SetLocalPosition({0.0f, 5.0f, -10.0f});
    view->AddComponent<engine::Camera>()->SetFarClipPlane(kViewDistance);
    // The probe rides on the camera, so whatever stands between the car and the view pulls the
    // camera in.
    engine::GameObject* probe = engine.CreateObject("CameraProbe", &view->transform());
    auto* follow = view->AddComponent<game::SmoothFollow>();
    follow->TargetGM = rig;
    follow->tg = probe;
    // What blocks the view: walls, rails, buildings; not the road, nor the cars on it.
    follow->maskObstacles = engine::PhysicsWorld::kDefaultRaycastLayers &
                            ~((1u << kRoadLayer) | (1u << kTrafficLayer) |
                              (1u << game::PerevallWinOrLose::kPlayerLayer));

    // The shutter: the P key, and the photo panel's button, save a picture of the scene.
    engine.CreateObject("PhotoShutter", world)->AddComponent<game::PhotoShutter>();

    engine::Transform* spawn = world != nullptr ? world->Find("CarSpawn") : nullptr;
    engine::GameObject* holder = spawn != nullptr ? &spawn->gameObject() : rig;
    holder->AddComponent<game::DrivableCarSpawn>()->roadGrip = parts.roadGrip;
}

} // namespace content::driving
