#pragma once

namespace engine {

class Engine;

/// The physics world of one engine. (Bullet-backed; filled in by the physics module.)
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the simulation by one fixed step and delivers contact and trigger callbacks.
    void Simulate(float seconds);

private:
    Engine& engine_;
};

} // namespace engine
