/*
 * Builds the per-wheel effect objects of a car: a child of the car's transform holding a smoke
 * emitter and the WheelSkid that drives it. The emitter is set up switched off, and WheelSkid
 * turns it on when its wheel slides.
 */
#include "game/effects/WheelSkids.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/effects/WheelSkid.h"
#include "kit/vehicle/VehicleController.h"

#include <string>

namespace game {

namespace {

// Pale tyre smoke: it billows from the contact patch, grows, drifts up and thins out.
void SetUpSmoke(engine::ParticleSystem& smoke) {
    // Off until a slide, and set before WheelSkid starts, since its start step records this flag.
    smoke.emission.enabled = false;
    smoke.emission.rateOverTime = 0.0f;
    smoke.main.startSize = 0.7f;
    smoke.main.endSize = 3.2f;
    smoke.main.lifetime = 2.5f;
    smoke.main.startColor = {0.86f, 0.86f, 0.88f, 0.45f};
    smoke.main.rise = 0.45f;
    smoke.main.spread = 0.5f;
    smoke.main.drag = 0.35f;
    // With a lifetime of 2.5, this cap sustains about 160 / 2.5 = 64 new puffs per unit of time.
    smoke.main.maxParticles = 160;
}

} // namespace

void EquipWheelSkids(engine::GameObject& car, kit::vehicle::VehicleController& controller) {
    // Wheels are counted once here, so one added to the controller later gets no effects.
    const int wheels = static_cast<int>(controller.wheels.size());
    for (int i = 0; i < wheels; ++i) {
        engine::GameObject* holder =
            car.engine().CreateObject("WheelSkid " + std::to_string(i), &car.transform());
        auto* smoke = holder->AddComponent<engine::ParticleSystem>();
        SetUpSmoke(*smoke);
        auto* skid = holder->AddComponent<WheelSkid>();
        skid->vehicle = &controller;
        skid->wheelIndex = i;
        // The sound and the mark ring stay unset: WheelSkid finds the scene's ring when it starts,
        // and the loudness can be read through screechVolume.
        skid->particles = smoke;
    }
}

} // namespace game
