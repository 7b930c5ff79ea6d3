#include "content/driving/DrivingParts.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/SmoothFollow.h"
#include "game/hud/DrivableCar.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/camera/FreeLookCamera.h"

#include <memory>
#include <vector>

namespace content::driving {

namespace {

// Two kilometres square: far more than a run covers, so the car never drives off it.
constexpr float kGroundSize = 2000.0f;
// The surface is a grid of triangles, not one box: ray casts against a box grow inexact with its
// size (tenths of a metre at this size, enough to throw the wheels into their bump stops), against
// triangles they stay exact.
constexpr int kGroundCells = 20;
// How far the driving camera sees; the renderer's haze fades the world out before it, and the
// traffic (which appears out of view, 250 to 280 m away) is well inside it.
constexpr float kViewDistance = 600.0f;

// Grid corners, row by row along z.
std::vector<engine::Vector3> GroundVertices() {
    std::vector<engine::Vector3> vertices;
    const float cell = kGroundSize / static_cast<float>(kGroundCells);
    for (int i = 0; i <= kGroundCells; ++i) {
        for (int j = 0; j <= kGroundCells; ++j) {
            vertices.push_back({-0.5f * kGroundSize + cell * static_cast<float>(i), 0.0f,
                                -0.5f * kGroundSize + cell * static_cast<float>(j)});
        }
    }
    return vertices;
}

// Two triangles a cell, wound so that they face up in the engine's left-handed frame.
std::vector<int> GroundIndices() {
    std::vector<int> indices;
    for (int i = 0; i < kGroundCells; ++i) {
        for (int j = 0; j < kGroundCells; ++j) {
            const int a = i * (kGroundCells + 1) + j;
            const int b = a + kGroundCells + 1;
            for (int index : {a, a + 1, b, b, a + 1, b + 1}) {
                indices.push_back(index);
            }
        }
    }
    return indices;
}

// A flat ground for a scene whose world lays none: the top face is at y = 0, where the car
// spawns standing on its wheels.
void BuildFlatGround(engine::Engine& engine, engine::Transform* world) {
    engine::GameObject* ground = engine.CreateObject("Ground", world);
    ground->SetLayer(kRoadLayer);
    ground->AddComponent<engine::MeshCollider>()->SetMesh(GroundVertices(), GroundIndices());
    // The drawn slab is a child so that its scale stays out of the collider; its top face is the
    // surface at y = 0.
    engine::GameObject* slab = engine.CreateObject("Surface", &ground->transform());
    slab->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    slab->transform().SetLocalScale({kGroundSize, 1.0f, kGroundSize});
    auto* renderer = slab->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("box");
    auto asphalt = std::make_shared<engine::Material>("Asphalt");
    asphalt->SetColor({0.22f, 0.23f, 0.24f, 1.0f});
    renderer->SetSharedMaterials({asphalt});
}

} // namespace

void BuildGround(DrivingParts& parts) {
    engine::Engine& engine = parts.engine;
    engine::Transform* world = parts.world;

    if (!parts.groundBuilt) {
        BuildFlatGround(engine, world);
    }

    engine::GameObject* sun = engine.CreateObject("Light", world);
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->SetType(engine::LightType::Directional);

    // The free-look rig follows the car; the chase camera's own object is the rendered view.
    engine::GameObject* rig = engine.CreateObject("FreeLook", world);
    rig->AddComponent<kit::camera::FreeLookCamera>();

    engine::GameObject* view = engine.CreateObject("ChaseCamera", world);
    view->SetTag("MainCamera");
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

    engine::Transform* spawn = world != nullptr ? world->Find("CarSpawn") : nullptr;
    engine::GameObject* holder = spawn != nullptr ? &spawn->gameObject() : rig;
    holder->AddComponent<game::DrivableCarSpawn>()->roadGrip = parts.roadGrip;
}

} // namespace content::driving
