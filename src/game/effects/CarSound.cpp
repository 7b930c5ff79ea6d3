/*
 * Mixes a car's sound by setting volume and pitch on eight looping sources every frame. `Start`
 * creates the sources, silent but already playing, and gathers the wheels. `LateUpdate` then reads
 * the controller and the wheels and writes the levels; the smoothed throttle is the only value it
 * carries from one frame to the next. `EquipCarSound` builds the object and fills in the vehicle
 * and the engine layout, which `Start` copies into the recipes, so a later change of layout does
 * not reach them.
 */
#include "game/effects/CarSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/effects/EngineVoices.h"
#include "game/effects/WheelSkid.h"
#include "kit/sound/Clips.h"
#include "kit/vehicle/VehicleController.h"
#include "kit/vehicle/VehicleData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

// The engine speed's share of the way from layer `i` to layer `i + 1`, in octaves.
float Between(float rpm, std::size_t i) {
    // Needs `rpm` above zero and `i + 1` inside the table. Logarithms make equal pitch steps equal
    // shares: 1518 rpm is halfway from 960 to 2400, because both ratios are about 1.58.
    const float low = CarSound::kLayerRpm[i];
    const float high = CarSound::kLayerRpm[i + 1];
    return engine::Mathf::Clamp01(std::log(rpm / low) / std::log(high / low));
}

// The pitch that plays a sound made at `madeAt` rpm at `rpm`; within what a source takes.
float PitchFor(float rpm, float madeAt) {
    return engine::Mathf::Clamp(rpm / kit::sound::recipe::EngineLayerRpm(madeAt), 0.25f, 3.0f);
}

} // namespace

engine::AudioSource& CarSound::AddLoop(const char* name, engine::AudioSamples::Recipe recipe) {
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    source->SetSpatialBlend(0.0f);
    // Silent until the first `LateUpdate` sets a level, so no loop is heard at full volume when it
    // starts.
    source->SetVolume(0.0f);
    source->SetClip(
        kit::sound::SynthClip(std::string("Sounds/Car") + name, 0.0f, std::move(recipe)));
    // Asking for the samples here makes the recipe run now instead of in a later frame.
    if (engine().audioHeard()) {
        source->clip()->samples->mono();
    }
    source->Play();
    return *source;
}

void CarSound::Start() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // The recipe captures copies, not `this`, so it does not depend on the component when it
        // runs.
        const kit::sound::EngineLayout engineLayout = layout;
        const float rpm = kLayerRpm[i];
        layers_[i] = &AddLoop(("Engine" + std::to_string(i)).c_str(), [engineLayout, rpm] {
            return kit::sound::recipe::EngineAt(engineLayout, rpm);
        });
    }
    const kit::sound::EngineLayout engineLayout = layout;
    load_ =
        &AddLoop("Load", [engineLayout] { return kit::sound::recipe::EngineLoad(engineLayout); });
    screech_ = &AddLoop("Screech", kit::sound::recipe::TyreScreech);
    wind_ = &AddLoop("Wind", kit::sound::recipe::Wind);
    road_ = &AddLoop("Road", kit::sound::recipe::RoadRoar);
    if (const kit::vehicle::VehicleController* car = vehicle.Get()) {
        // Wheels are gathered once: a `WheelSkid` added after this point is not heard.
        for (WheelSkid* wheel : car->gameObject().GetComponentsInChildren<WheelSkid>()) {
            wheels_.emplace_back(wheel);
        }
    }
}

void CarSound::LateUpdate() {
    const kit::vehicle::VehicleController* car = vehicle.Get();
    const float rawRpm = car != nullptr ? car->engineRpm() : 0.0f;
    // A speed that is not finite counts as a stopped engine, which keeps NaN out of the weights,
    // volumes and pitches below.
    const float rpm = std::isfinite(rawRpm) ? std::max(rawRpm, 0.0f) : 0.0f;
    const bool running = rpm > 1.0f;
    // At 60 frames a second the throttle closes about 13% of the gap each frame; a frame of 0.125
    // s or longer closes all of it.
    const float step = engine::Mathf::Clamp01(engine().time().deltaTime() * 8.0f);
    const float wanted = car != nullptr && running ? car->input().throttle : 0.0f;
    throttle_ += (wanted - throttle_) * step;

    const float redline = car != nullptr ? car->setup.engine.redlineRpm : 7000.0f;
    // At the redline with the default volume, full throttle gives 0.7 and a closed throttle 0.7 *
    // 0.55 = 0.385.
    const float engineLevel = running ? engineVolume * (0.55f + 0.45f * throttle_) *
                                            (0.7f + 0.3f * engine::Mathf::Clamp01(rpm / redline))
                                      : 0.0f;
    std::array<float, kLayerRpm.size()> weights{};
    if (rpm <= kLayerRpm.front()) {
        weights.front() = 1.0f;
    } else if (rpm >= kLayerRpm.back()) {
        weights.back() = 1.0f;
    } else {
        std::size_t i = 0;
        // The branches above leave `rpm` below the last layer, so the loop ends before `i + 1`
        // passes the table. For 3000 rpm it stops at `i` = 1 (2400 to 3840), with a share of about
        // 0.47 and weights of about 0.73 and 0.68, whose squares add up to 1.
        while (rpm > kLayerRpm[i + 1]) {
            ++i;
        }
        // Equal power: the two layers' sum keeps its loudness through the crossfade.
        const float share = Between(rpm, i) * engine::Mathf::Pi * 0.5f;
        weights[i] = std::cos(share);
        weights[i + 1] = std::sin(share);
    }
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (engine::AudioSource* layer = layers_[i].Get()) {
            layer->SetVolume(engineLevel * weights[i]);
            layer->SetPitch(PitchFor(std::max(rpm, 1.0f), kLayerRpm[i]));
        }
    }
    if (engine::AudioSource* load = load_.Get()) {
        // The roar weakens as the engine slows, but never below 0.3 of its strength while the
        // engine runs.
        const float pull =
            engine::Mathf::Clamp(rpm / kit::sound::recipe::kEngineLoadRpm, 0.3f, 1.0f);
        load->SetVolume(running ? loadVolume * throttle_ * pull : 0.0f);
        load->SetPitch(PitchFor(std::max(rpm, 1.0f), kit::sound::recipe::kEngineLoadRpm));
    }

    float screech = 0.0f;
    for (const engine::Ref<WheelSkid>& wheel : wheels_) {
        if (const WheelSkid* skid = wheel.Get()) {
            screech += skid->screechVolume();
        }
    }
    if (engine::AudioSource* source = screech_.Get()) {
        source->SetVolume(screech * screechGain);
    }

    // From km/h to m/s. Wind is full at 45 m/s (162 km/h); at 81 km/h `rush` is 0.5, so the volume
    // is a quarter of `windVolume` and the pitch 1.05.
    const float speed = car != nullptr ? car->speedKmh() / 3.6f : 0.0f;
    const float rush = engine::Mathf::Clamp01(speed / 45.0f);
    if (engine::AudioSource* wind = wind_.Get()) {
        wind->SetVolume(windVolume * rush * rush);
        wind->SetPitch(0.8f + 0.5f * rush);
    }
    if (engine::AudioSource* road = road_.Get()) {
        const bool rolling = car != nullptr && car->grounded();
        road->SetVolume(rolling ? roadVolume * engine::Mathf::Clamp01(speed / 25.0f) : 0.0f);
        road->SetPitch(0.6f + 0.6f * engine::Mathf::Clamp01(speed / 40.0f));
    }
}

void EquipCarSound(engine::GameObject& car, kit::vehicle::VehicleController& controller) {
    engine::GameObject* holder = car.engine().CreateObject("CarSound", &car.transform());
    auto* sound = holder->AddComponent<CarSound>();
    // `Start` needs the vehicle to find the wheels and the layout to make the engine sounds, so
    // both must be set before it runs.
    sound->vehicle = &controller;
    // The data sheet's engine gives the car its voice; a car without one sounds as an inline four.
    if (const auto* sheet = car.GetComponent<kit::vehicle::VehicleData>()) {
        sound->layout = EngineVoice(sheet->data.engineLayout);
    }
}

} // namespace game
