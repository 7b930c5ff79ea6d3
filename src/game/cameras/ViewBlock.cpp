/*
 * Casts one ray over the exact distance between two points and returns the first hit, in the order
 * RaycastAll lists them, that does not belong to the car.
 */
#include "game/cameras/ViewBlock.h"

#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Engine.h"

namespace game {

std::optional<engine::Vector3> FirstObstacle(engine::Engine& engine, const engine::Vector3& from,
                                             const engine::Vector3& to, std::uint32_t mask,
                                             const engine::Transform& car) {
    const engine::Vector3 line = to - from;
    const float length = line.Magnitude();
    // Written as a negation so that a NaN length also leaves here, before the division below.
    if (!(length > 0.0f)) {
        return std::nullopt;
    }
    for (const engine::RaycastHit& hit :
         engine.physics().RaycastAll(from, line / length, length, mask)) {
        if (hit.transform != nullptr && hit.transform->IsChildOf(car)) {
            continue;
        }
        return hit.point;
    }
    return std::nullopt;
}

} // namespace game
