/*
 * Assembles a quadcopter as a tree of objects: physics sits on the root, the drawn parts hang
 * under one child, and each rotor has its own turning pivot. The root comes back still inactive,
 * so a caller can finish it first; BuildDroneKit fetches its Rigidbody, then adds the flight
 * controller and camera. Whoever shows the drone must activate the root.
 */
#include "content/driving/DroneModel.h"

#include "content/driving/Shapes.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Color.h"
#include "engine/runtime/Engine.h"
#include "game/drone/RotorSpin.h"

#include <array>
#include <memory>

namespace content::driving {

// The Rigidbody must stay on the returned root, because BuildDroneKit looks it up there with
// GetComponent.
engine::GameObject* BuildDroneBody(engine::Engine& engine, engine::Transform* parent,
                                   std::string name) {
    engine::GameObject* drone = engine.CreateObject(std::move(name), parent);
    drone->SetActive(false);
    drone->SetLayer(engine::PhysicsWorld::kIgnoreRaycastLayer);
    auto* body = drone->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // Contacts can push the drone but not tip or turn it.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    drone->AddComponent<engine::SphereCollider>()->SetRadius(kDroneRadius);

    const auto shell = MakeMaterial("Drone Shell", {0.16f, 0.17f, 0.2f, 1.0f});
    const auto arm = MakeMaterial("Drone Arm", {0.35f, 0.36f, 0.4f, 1.0f});
    const auto blade = MakeMaterial("Drone Rotor", {0.85f, 0.86f, 0.9f, 1.0f});
    const auto lamp = MakeMaterial("Drone Lamp", {1.0f, 0.55f, 0.1f, 1.0f});
    engine::Transform& model = engine.CreateObject("Model", &drone->transform())->transform();
    Drawn(engine, model, "Body", "rounded-box", shell, {0.0f, 0.0f, 0.0f}, {0.2f, 0.08f, 0.26f});
    Drawn(engine, model, "Lens", "sphere", shell, {0.0f, -0.05f, 0.12f}, {0.07f, 0.07f, 0.07f});
    // The body's front face is at z = 0.26 / 2 = 0.13, so this 0.01 deep lamp, centred at 0.135,
    // sits flush on the nose.
    Drawn(engine, model, "Lamp", "box", lamp, {0.0f, 0.0f, 0.135f}, {0.08f, 0.02f, 0.01f});
    // Arms out to the four corners, a rotor on each; neighbours spin opposite ways, as a
    // quadcopter's must not to turn itself.
    constexpr float kReach = 0.2f;
    // Listed in order round the square, so consecutive indices are neighbours; the spin direction
    // below depends on this.
    const std::array<engine::Vector3, 4> corners{{{-kReach, 0.03f, kReach},
                                                  {kReach, 0.03f, kReach},
                                                  {kReach, 0.03f, -kReach},
                                                  {-kReach, 0.03f, -kReach}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const engine::Vector3& at = corners[i];
        // Centred halfway out: a corner is 0.2 * sqrt(2), about 0.283, from the middle, so a 0.28
        // long beam spans from the hub to the motor.
        engine::GameObject* beam = Drawn(engine, model, "Arm" + std::to_string(i), "box", arm,
                                         at * 0.5f, {0.025f, 0.02f, 0.28f});
        // Height is dropped from the direction so that the beam lies level.
        beam->transform().SetLocalRotation(
            engine::Quaternion::LookRotation(engine::Vector3{at.x, 0.0f, at.z}));
        Drawn(engine, model, "Motor" + std::to_string(i), "cylinder", arm, at,
              {0.04f, 0.03f, 0.04f});
        // The pivot carries the spin and the blade's scale stays on its child.
        engine::GameObject* rotor = engine.CreateObject("Rotor" + std::to_string(i), &model);
        rotor->transform().SetLocalPosition(at + engine::Vector3{0.0f, 0.025f, 0.0f});
        Drawn(engine, rotor->transform(), "Blade", "box", blade, engine::Vector3::Zero,
              {0.24f, 0.006f, 0.03f});
        auto* spin = rotor->AddComponent<game::RotorSpin>();
        spin->degreesPerSecond = i % 2 == 0 ? 2400.0f : -2400.0f;
    }
    return drone;
}

} // namespace content::driving
