#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float) {}

} // namespace engine
