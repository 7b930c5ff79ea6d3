#pragma once

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/render/Color.h"

#include <vector>

namespace engine {

/// Soft round puffs (smoke, dust) that the object emits and the window's renderer draws as
/// camera-facing discs. The particles live in world space: moving the emitter leaves them
/// where they were born.
///
/// Emission counts particles per second of game time and per metre the emitter moves; the
/// simulation runs on game time, so pausing freezes it. It steps after every frame step
/// (`kExecutionOrder`), so settings changed in a frame take effect in that frame.
class ParticleSystem final : public Component {
public:
    static constexpr int kExecutionOrder = 10000;

    struct Emission {
        bool enabled = true;
        /// Particles per second; negative counts as 0.
        float rateOverTime = 10.0f;
        /// Particles per metre the emitter moves; negative counts as 0.
        float rateOverDistance = 0.0f;
    };
    struct Main {
        /// Speed along the emitter's forward axis when born, m/s.
        float startSpeed = 1.0f;
        /// Diameter when born and at the end of its life, metres.
        float startSize = 0.5f;
        float endSize = 2.0f;
        /// Seconds a particle lives (at least one frame's worth).
        float lifetime = 2.0f;
        /// Colour and opacity when born; the opacity fades to 0 over the life.
        Color startColor{0.8f, 0.8f, 0.8f, 0.5f};
        /// Upward drift, m/s (warm smoke rises).
        float rise = 0.4f;
        /// Random spread of the start velocity, m/s, in every direction.
        float spread = 0.3f;
        /// Share of its speed a particle keeps per second (air slows it).
        float drag = 0.3f;
        /// Live particles at most; emission beyond it waits until some die.
        int maxParticles = 400;
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    Emission emission;
    Main main;

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Diameter and colour of a particle at its age.
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    /// Removes every live particle.
    void Clear() { particles_.clear(); }

    void Start() override;
    void LateUpdate() override;

private:
    void Emit(int count, const Vector3& from, const Vector3& to);

    std::vector<Particle> particles_;
    // The fraction of a particle owed from earlier frames.
    float owed_ = 0.0f;
    Vector3 lastPosition_;
    // Jitter only: a fixed seed keeps every run's smoke the same.
    Random random_{0x5A0CEu};
};

} // namespace engine
