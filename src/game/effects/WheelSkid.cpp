/*
 * Turns the slip of a wheel into smoke, screech loudness and skid marks. FixedUpdate stamps the
 * time of the physics step, and LateUpdate then reads the wheel state, has SlipEffects judge it
 * and drives the outputs. The airborne and gripping paths both stop the smoke, fade the loudness
 * and close the open strip. Loudness and the strip index carry over between frames, while the slip
 * effects are worked out afresh.
 */
#include "game/effects/WheelSkid.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/effects/Skidmarks.h"
#include "game/state/Session.h"
#include "kit/vehicle/VehicleController.h"

#include <string>

namespace game {

float& WheelSkid::s_density(engine::Engine& engine) {
    return state::Session::Of(engine).s_density;
}

bool& WheelSkid::s_skidmarks(engine::Engine& engine) {
    return state::Session::Of(engine).s_skidmarks;
}

void WheelSkid::Start() {
    lastFixedUpdateTime_ = engine().time().time();
    // Takes over the emitter's initial state, so smoke that starts switched on is still turned off
    // by the first StopSmoke.
    if (engine::ParticleSystem* smoke = particles.Get()) {
        isEmEnabled_ = smoke->emission.enabled;
    }
    if (skidmarks.Get() == nullptr) {
        skidmarks = &Skidmarks::InScene(engine());
    }
}

void WheelSkid::FixedUpdate() {
    lastFixedUpdateTime_ = engine().time().time();
}

// Checked every frame because the vehicle reference or its wheel count may change. The reported_
// flag is never cleared, so a lasting fault logs one line instead of one per frame.
kit::vehicle::VehicleController* WheelSkid::Wheel() {
    kit::vehicle::VehicleController* car = vehicle.Get();
    const char* fault = nullptr;
    if (car == nullptr) {
        fault = "has no vehicle";
    } else if (wheelIndex < 0 || wheelIndex >= car->wheelCount()) {
        fault = "names a wheel the vehicle does not have";
    }
    if (fault == nullptr) {
        return car;
    }
    if (!reported_) {
        reported_ = true;
        log().Error(gameObject().name() + ": the wheel skid " + fault + " (wheel " +
                    std::to_string(wheelIndex) + "); it shows no slip");
    }
    return nullptr;
}

void WheelSkid::StopSmoke() {
    engine::ParticleSystem* smoke = particles.Get();
    if (smoke != nullptr && isEmEnabled_) {
        smoke->emission.enabled = false;
        smoke->emission.rateOverTime = 0.0f;
        isEmEnabled_ = false;
    }
}

// Moves toward silence by a share of what is left, so the fade is per frame, not per second: at
// 0.1, a loudness of 0.2 becomes 0.18, then 0.162.
void WheelSkid::FadeScreech() {
    soundVolume_ += (0.0f - soundVolume_) * soundSmoothness;
}

void WheelSkid::LateUpdate() {
    // Cleared first, so the early returns below leave effects() reporting no slide rather than
    // last frame's values.
    effects_ = {};
    kit::vehicle::VehicleController* car = Wheel();
    if (car == nullptr) {
        return;
    }
    const kit::vehicle::WheelState& hit = car->wheel(wheelIndex);
    if (!hit.grounded) {
        // Airborne, the screech source keeps its last loudness: it picks up on landing.
        StopSmoke();
        FadeScreech();
        // With -1 the next slide opens a new strip instead of joining its marks to the place where
        // the wheel left the ground.
        lastSkid_ = -1;
        return;
    }
    const kit::vehicle::TyreSetup& tyre = car->setup.tyre;
    SlipEffects::Input slip;
    slip.side = hit.slipAngle * engine::Mathf::Deg2Rad;
    slip.forward = hit.slipRatio;
    slip.sidePeak = tyre.peakSlipAngle;
    slip.forwardPeak = tyre.peakSlipRatio;
    const Switches switches = QualitySwitches();
    effects_ = SlipEffects::Evaluate(slip, switches.density);
    engine::AudioSource* audio = slipAudio.Get();
    if (!effects_.sliding) {
        StopSmoke();
        FadeScreech();
        lastSkid_ = -1;
        if (audio != nullptr) {
            audio->SetVolume(soundVolume_);
        }
        return;
    }

    if (engine::ParticleSystem* smoke = particles.Get()) {
        engine::Transform& puff = smoke->transform();
        puff.SetPosition(hit.contactPoint);
        // Only the yaw is replaced; the pitch and roll set on the smoke object are kept.
        engine::Vector3 euler = puff.localEulerAngles();
        euler.y = effects_.smokeYaw;
        puff.SetLocalEulerAngles(euler);
        if (!smoke->emission.enabled) {
            smoke->emission.enabled = true;
            isEmEnabled_ = true;
        }
        smoke->emission.rateOverTime = effects_.rateOverTime;
        smoke->emission.rateOverDistance = effects_.rateOverDistance;
        smoke->main.startSpeed = effects_.startSpeed;
    }
    // With strength 1 and maxVolume 0.7 the target is 0.245; from silence, at a smoothness of 0.1,
    // the first frame gives 0.0245 and the second about 0.047.
    soundVolume_ += (effects_.strength * maxVolume * 0.35f - soundVolume_) * soundSmoothness;

    Skidmarks* ring = skidmarks.Get();
    if (switches.marks && ring != nullptr) {
        // The contact is the last physics step's; carried on to this frame it stays under the
        // tyre instead of trailing behind a fast car.
        const engine::Rigidbody* body = car->rigidbody();
        const engine::Vector3 velocity = body != nullptr ? body->velocity() : engine::Vector3::Zero;
        // At 40 m/s and 0.015 s after the step, the point moves 0.6 m along the velocity.
        const float since = engine().time().time() - lastFixedUpdateTime_;
        const engine::Vector3 point = hit.contactPoint + velocity * since;
        // The returned index is handed back next frame, which is what links successive marks into
        // one strip.
        lastSkid_ =
            ring->AddSkidMark(point, hit.contactNormal, effects_.strength, lastSkid_, SkidWidth);
    }
    if (audio != nullptr) {
        audio->SetVolume(soundVolume_);
    }
}

} // namespace game
