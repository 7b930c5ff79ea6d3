#pragma once

#include "engine/audio/AudioSamples.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "kit/sound/SoundRecipes.h"

#include <array>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
} // namespace engine

namespace kit::vehicle {
class VehicleController;
} // namespace kit::vehicle

namespace game {

class WheelSkid;

/// The player's car as its driver hears it, on looping 2D sources of its object: the engine,
/// the tyres' screech, and the wind and road roar of its speed.
///
/// The engine is four layers made at engine speeds a few thousand rpm apart (see
/// `kLayerRpm`): the two around the engine's speed sound, crossfaded at equal power, each
/// pitched to that speed; the others are silent. The throttle raises the engine's level and
/// brings in the roar of intake and exhaust. A stopped engine (before the car's first step) is
/// silent. The screech is the wheels' `WheelSkid::screechVolume` added up; wind grows with the
/// square of the speed, road roar with the speed while a wheel touches the ground.
///
/// The sounds are made when it starts, where an output hears the scene (headless runs never
/// make them), so that no frame waits for a recipe.
class CarSound final : public engine::Component {
public:
    /// After the wheels' screech levels of the frame.
    static constexpr int kExecutionOrder = 8100;
    /// Engine speeds of the layers; neighbours lie within a pitch of 2.5 of each other, so
    /// that no layer is pitched far from where it was made.
    static constexpr std::array<float, 4> kLayerRpm = {960.0f, 2400.0f, 3840.0f, 6000.0f};

    // ---- Scene-set fields ----
    engine::Ref<kit::vehicle::VehicleController> vehicle;
    kit::sound::EngineLayout layout;
    /// Loudness of each part at its loudest, 0..1.
    float engineVolume = 0.7f;
    float loadVolume = 0.3f;
    float windVolume = 0.3f;
    float roadVolume = 0.25f;
    /// The wheels' screech levels added up are multiplied by this (two sliding tyres at full
    /// slide make a full screech).
    float screechGain = 2.0f;

    void Start() override;
    void LateUpdate() override;

private:
    engine::AudioSource& AddLoop(const char* name, engine::AudioSamples::Recipe recipe);

    std::array<engine::Ref<engine::AudioSource>, kLayerRpm.size()> layers_;
    engine::Ref<engine::AudioSource> load_;
    engine::Ref<engine::AudioSource> screech_;
    engine::Ref<engine::AudioSource> wind_;
    engine::Ref<engine::AudioSource> road_;
    std::vector<engine::Ref<WheelSkid>> wheels_;
    float throttle_ = 0.0f;
};

/// Gives a car its own sound: an object "CarSound" under it with a `CarSound` following
/// `controller` and the wheels' `WheelSkid`s (run it after `EquipWheelSkids`).
void EquipCarSound(engine::GameObject& car, kit::vehicle::VehicleController& controller);

} // namespace game
