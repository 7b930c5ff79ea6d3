#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace game {

/// Where the first obstacle on the layers of `mask` stands on the line from `car`'s point
/// `from` to `to`; none when the line is clear. The car itself (its own colliders and those of
/// its children) never blocks its own view: a ray from its origin under the body starts inside.
std::optional<engine::Vector3> FirstObstacle(engine::Engine& engine, const engine::Vector3& from,
                                             const engine::Vector3& to, std::uint32_t mask,
                                             const engine::Transform& car);

} // namespace game
