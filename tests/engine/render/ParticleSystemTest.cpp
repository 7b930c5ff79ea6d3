/*
 * Checks that particles are emitted by time and by distance, age and die, stand still in paused
 * time and stay under a cap. Tests change the system's public settings between runs of engine
 * frames and then count particles, so a setting takes effect from the next frame on.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/EngineFixture.h"
#include "engine/object/Transform.h"

namespace engine::test {
namespace {

class ParticleSystemTest : public EngineTest {
protected:
    ParticleSystem* MakeSystem(float rateOverTime) {
        ParticleSystem* system = Make("Smoke")->AddComponent<ParticleSystem>();
        system->emission.rateOverTime = rateOverTime;
        // Ten seconds outlast the short runs below, so unless a test shortens it, counts show
        // emission alone.
        system->main.lifetime = 10.0f;
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsByTimeAndByDistanceMoved) {
    ParticleSystem* system = MakeSystem(30.0f);
    engine.RunFor(1.0f);
    EXPECT_NEAR(system->particleCount(), 30, 1);

    system->emission.rateOverTime = 0.0f;
    system->emission.rateOverDistance = 2.0f;
    const int before = system->particleCount();
    // Moving ten units at two particles a unit should add 20; the time rate is zero, so nothing
    // else contributes.
    for (int i = 1; i <= 10; ++i) {
        system->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        engine.RunFrame();
    }
    EXPECT_NEAR(system->particleCount() - before, 20, 1);
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifeAndFadeOut) {
    ParticleSystem* system = MakeSystem(60.0f);
    system->main.lifetime = 0.5f;
    engine.RunFor(0.2f);
    // Emission stops but the living particles go on ageing, so the count can fall to zero.
    system->emission.enabled = false;
    ASSERT_GT(system->particleCount(), 0);
    const ParticleSystem::Particle& first = system->particles().front();
    EXPECT_GT(system->ColorOf(first).a, 0.0f);
    // Particles grow with age, so one that has lived a moment is larger than its start size.
    EXPECT_GT(system->SizeOf(first), system->main.startSize);
    // Longer than the lifetime of 0.5 s, so even the youngest particle must be gone.
    engine.RunFor(0.6f);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesEveryParticle) {
    ParticleSystem* system = MakeSystem(60.0f);
    engine.RunFor(0.5f);
    const int count = system->particleCount();
    // Kept as a copy, since a reference would follow the particle and the comparison would prove
    // nothing.
    const Vector3 where = system->particles().front().position;
    engine.time().SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(system->particleCount(), count);
    EXPECT_EQ(system->particles().front().position, where);
}

TEST_F(ParticleSystemTest, TheCapAndBadRatesBoundTheWork) {
    ParticleSystem* system = MakeSystem(1e9f);
    system->main.maxParticles = 50;
    // The rate asks for about 500 million particles in this time, so the run also shows that the
    // work is bounded by the cap.
    engine.RunFor(0.5f);
    EXPECT_EQ(system->particleCount(), 50);
    system->Clear();
    // NaN must count as no emission.
    system->emission.rateOverTime = std::numeric_limits<float>::quiet_NaN();
    system->emission.rateOverDistance = -5.0f;
    engine.RunFor(0.5f);
    EXPECT_EQ(system->particleCount(), 0);
}

} // namespace
} // namespace engine::test
