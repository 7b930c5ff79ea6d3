#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "game/effects/SlipEffects.h"

namespace engine {
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace kit::vehicle {
class VehicleController;
} // namespace kit::vehicle

namespace engine {
class Engine;
}

namespace game {

class Skidmarks;

/// Tyre-slip effects of one wheel: while it slides on the ground it smokes, screeches and
/// lays skid marks on the ground it touches; airborne or gripping, the smoke stops and the
/// screech fades.
///
/// Every frame, after the frame steps, it reads the wheel's last physics step: the contact and
/// the slip across and along the tyre against the slips where the tyre's grip peaks. The smoke
/// object is moved to the contact patch and turned to blow against the slide. The screech is a
/// level for the sound to play (`screechVolume`), also set on `slipAudio` when there is one.
/// The two switches every wheel shares, which the graphics quality turns down on weaker
/// devices, are held by the engine's `state::Session`: full effects until a level says otherwise.
class WheelSkid final : public engine::Component {
public:
    /// Before the skid-mark ring publishes and the smoke steps.
    static constexpr int kExecutionOrder = 8000;

    /// Scales the tyre smoke of every wheel: 0.0 (none) to 1.0 (full).
    static float& s_density(engine::Engine& engine);
    /// Whether sliding wheels lay skid marks; smoke and screech do not depend on it.
    static bool& s_skidmarks(engine::Engine& engine);

    // ---- Scene-set fields ----
    engine::Ref<kit::vehicle::VehicleController> vehicle;
    /// The wheel of `vehicle` whose slip this follows.
    int wheelIndex = 0;
    /// The wheel's smoke (optional).
    engine::Ref<engine::ParticleSystem> particles;
    /// The wheel's screech (optional).
    engine::Ref<engine::AudioSource> slipAudio;
    /// The ring the marks go into; when unset, the scene's ring (made if the scene has none).
    engine::Ref<Skidmarks> skidmarks;
    /// Share of the remaining change of loudness made per frame.
    float soundSmoothness = 0.1f;
    float maxVolume = 0.7f;
    /// Width of this wheel's marks, metres.
    float SkidWidth = 0.25f;

    /// Loudness of the screech, 0 to `maxVolume` × 0.35.
    float screechVolume() const { return soundVolume_; }
    /// This frame's slip effects (not sliding while airborne).
    const SlipEffects& effects() const { return effects_; }
    /// Ring index of this wheel's open strip; -1 when none is open.
    int lastSkid() const { return lastSkid_; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    /// The quality level's switches; the one place they are read.
    struct Switches {
        float density = 1.0f;
        bool marks = true;
    };
    Switches QualitySwitches() { return {s_density(engine()), s_skidmarks(engine())}; }

    void StopSmoke();
    void FadeScreech();
    /// The vehicle, when it is there and has the wheel; otherwise null, with one error line.
    kit::vehicle::VehicleController* Wheel();

    SlipEffects effects_;
    float soundVolume_ = 0.0f;
    float lastFixedUpdateTime_ = 0.0f;
    int lastSkid_ = -1;
    bool isEmEnabled_ = false;
    bool reported_ = false;
};

} // namespace game
