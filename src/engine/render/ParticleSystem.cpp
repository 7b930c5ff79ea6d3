#include "engine/render/ParticleSystem.h"

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rates that are not finite numbers or below 0 emit nothing.
float Rate(float rate) {
    return std::isfinite(rate) ? std::max(0.0f, rate) : 0.0f;
}

} // namespace

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = Mathf::Clamp01(particle.age / particle.lifetime);
    return Mathf::LerpUnclamped(main.startSize, main.endSize, t);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    const float t = Mathf::Clamp01(particle.age / particle.lifetime);
    Color color = main.startColor;
    // Fades in over the first tenth of the life, then out: a puff never pops into view.
    const float in = std::min(1.0f, t * 10.0f);
    color.a *= in * (1.0f - t);
    return color;
}

void ParticleSystem::Start() {
    lastPosition_ = transform().position();
}

void ParticleSystem::LateUpdate() {
    const float dt = engine().time().deltaTime();
    const Vector3 position = transform().position();
    if (dt <= 0.0f) {
        lastPosition_ = position;
        return;
    }
    const float keep = std::pow(Mathf::Clamp01(main.drag), dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity *= keep;
        p.position += (p.velocity + Vector3::Up * main.rise) * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emission.enabled) {
        owed_ += Rate(emission.rateOverTime) * dt +
                 Rate(emission.rateOverDistance) * Vector3::Distance(position, lastPosition_);
        // A teleport of the emitter would owe thousands at once; the cap bounds a frame's work.
        owed_ = std::min(owed_, static_cast<float>(main.maxParticles));
        const int count = static_cast<int>(owed_);
        owed_ -= static_cast<float>(count);
        Emit(count, lastPosition_, position);
    } else {
        owed_ = 0.0f;
    }
    lastPosition_ = position;
}

void ParticleSystem::Emit(int count, const Vector3& from, const Vector3& to) {
    const int room = std::max(0, main.maxParticles - particleCount());
    count = std::min(count, room);
    const Vector3 forward = transform().rotation() * Vector3::Forward;
    const float lifetime = std::max(main.lifetime, 1e-3f);
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Spread along the way the emitter came this frame, so fast emitters leave a trail and
        // not a clump.
        const float along = (static_cast<float>(i) + random_.Value()) / static_cast<float>(count);
        p.position = Vector3::LerpUnclamped(from, to, along);
        const Vector3 jitter{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                             random_.Range(-1.0f, 1.0f)};
        p.velocity = forward * main.startSpeed + jitter * main.spread;
        p.lifetime = lifetime * random_.Range(0.8f, 1.0f);
        particles_.push_back(p);
    }
}

} // namespace engine
