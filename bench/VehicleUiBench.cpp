// The drone's physics step and the driving HUD's frame step, each beside the bare work under
// it: the queries the drone's step makes in the same world, and as many empty frame steps as
// the HUD's components take.

#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/drone/DroneController.h"
#include "game/hud/DoorSwing.h"
#include "game/hud/SliderNew.h"
#include "game/hud/SpeedometrLerp.h"
#include "kit/camera/VirtualCamera.h"
#include "kit/input/TouchPad.h"
#include "kit/input/VirtualJoystick.h"
#include "kit/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

engine::Engine::Settings Quiet() {
    engine::Engine::Settings settings;
    settings.echoLog = false;
    return settings;
}

// A street of 400 buildings, 10 m apart on either side, and the drone flying down it.
struct DroneWorld {
    /// `atWall`: the drone 5 cm from a building's face, flying into it; otherwise mid-street.
    explicit DroneWorld(bool atWall = false) : engine(Quiet()) {
        for (int i = 0; i < 200; ++i) {
            for (const float side : {-8.0f, 8.0f}) {
                engine::GameObject* building = engine.CreateObject("Building");
                building->transform().SetPosition({side, 5.0f, 10.0f * static_cast<float>(i)});
                building->transform().SetLocalScale({6.0f, 10.0f, 8.0f});
                building->AddComponent<engine::BoxCollider>();
            }
        }
        engine::GameObject* object = engine.CreateObject("Drone");
        object->SetLayer(engine::PhysicsWorld::kIgnoreRaycastLayer);
        object->transform().SetPosition({atWall ? 4.6f : 0.0f, 2.0f, 0.0f});
        body = object->AddComponent<engine::Rigidbody>();
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.35f);
        drone = object->AddComponent<DroneController>();
        drone->body = body;
        drone->virtualCamera = engine.CreateObject("View", &object->transform())
                                   ->AddComponent<kit::camera::VirtualCamera>();
        drone->speed = 5.0f;
        // A second of frames: the drone starts, and the broadphase settles its static tree.
        for (int i = 0; i < 60; ++i) {
            engine.RunFrame();
        }
        // Across the street at full speed (the frames' look step would clear the direction).
        drone->direction = engine::Vector3{1.0f, 0.0f, 1.0f};
        body->SetVelocity({5.0f, 0.0f, 5.0f});
        body->SetPosition({atWall ? 4.6f : 0.0f, 2.0f, 0.0f});
    }

    engine::Engine engine;
    engine::Rigidbody* body = nullptr;
    DroneController* drone = nullptr;
};

void DronePhysicsStep(benchmark::State& state) {
    DroneWorld world(state.range(0) != 0);
    for (auto _ : state) {
        world.drone->FixedUpdate();
        benchmark::DoNotOptimize(world.body->velocity());
    }
    state.counters["speed"] = static_cast<double>(world.body->velocity().Magnitude());
}
// Arg 0: in the open street (one overlap query finds nothing near); 1: flying into a wall.
BENCHMARK(DronePhysicsStep)->Arg(0)->Arg(1);

// The queries under the step: the overlap test of the motion's reach, and one of its rays.
void DroneStepBaselineOverlap(benchmark::State& state) {
    DroneWorld world;
    const engine::PhysicsWorld& physics = world.engine.physics();
    for (auto _ : state) {
        benchmark::DoNotOptimize(physics.OverlapSphere(world.body->position(), 0.45f,
                                                       engine::PhysicsWorld::kDefaultRaycastLayers,
                                                       engine::QueryTriggerInteraction::Ignore));
    }
}
BENCHMARK(DroneStepBaselineOverlap);

void DroneStepBaselineRaycast(benchmark::State& state) {
    DroneWorld world;
    const engine::PhysicsWorld& physics = world.engine.physics();
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(physics.Raycast(world.body->position(), {1.0f, 0.0f, 1.0f}, hit,
                                                 0.5f, engine::PhysicsWorld::kDefaultRaycastLayers,
                                                 engine::QueryTriggerInteraction::Ignore));
    }
}
BENCHMARK(DroneStepBaselineRaycast);

// The driving HUD's components that step every frame while a car drives with the drone out:
// the two needles and the rev bar, the joystick, the touch pad, a held hold slider, and the
// five doors and the bonnet at rest.
struct Hud {
    Hud() : engine(Quiet()) {
        engine::GameObject* car = engine.CreateObject("Car");
        car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        car->AddComponent<kit::vehicle::VehicleController>();
        engine::Text* kmh = engine.CreateObject("Kmh")->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            auto* gauge = engine.CreateObject("Gauge")->AddComponent<game::SpeedometrLerp>();
            gauge->KMH = kmh;
            gauge->revBar = engine.CreateObject("Bar")->AddComponent<engine::Image>();
            steps.push_back(gauge);
        }
        engine::GameObject* ring = engine.CreateObject("Joystick");
        ring->AddComponent<engine::UiRect>();
        auto* stick = ring->AddComponent<kit::input::VirtualJoystick>();
        stick->knob =
            engine.CreateObject("Knob", &ring->transform())->AddComponent<engine::UiRect>();
        steps.push_back(stick);
        steps.push_back(engine.CreateObject("Pad")->AddComponent<kit::input::TouchPad>());
        engine::GameObject* holdObject = engine.CreateObject("Hold");
        auto* handle = holdObject->AddComponent<engine::Slider>();
        handle->SetMinValue(-100.0f);
        handle->SetMaxValue(100.0f);
        handle->SetValue(30.0f);
        auto* hold = holdObject->AddComponent<game::SliderNew>();
        hold->slider = handle;
        hold->maxValue = 100.0f;
        hold->StartDrag();
        steps.push_back(hold);
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* door = engine.CreateObject("Door");
            doors.push_back(door->AddComponent<game::DoorSwing>());
            doors.back()->panel = &engine.CreateObject("Panel", &door->transform())->transform();
        }
        engine.RunFrame();
        engine.RunFrame();
    }

    void Step() {
        for (engine::Component* step : steps) {
            step->Update();
        }
        for (game::DoorSwing* door : doors) {
            door->LateUpdate();
        }
    }

    engine::Engine engine;
    std::vector<engine::Component*> steps;
    std::vector<game::DoorSwing*> doors;
};

void HudFrameStep(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        hud.Step();
    }
}
BENCHMARK(HudFrameStep);

// As many frame steps that do nothing but count, for the cost of the calls themselves.
class Counter final : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(++count_); }

private:
    long long count_ = 0;
};

void HudStepBaselineEmptySteps(benchmark::State& state) {
    engine::Engine engine(Quiet());
    std::vector<engine::Component*> steps;
    for (int i = 0; i < 12; ++i) {
        steps.push_back(engine.CreateObject("Counter")->AddComponent<Counter>());
    }
    for (auto _ : state) {
        for (engine::Component* step : steps) {
            step->Update();
        }
    }
}
BENCHMARK(HudStepBaselineEmptySteps);

} // namespace
