#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
class Transform;
} // namespace engine

namespace content::driving {

/// How far the drones' spheres reach, metres: the model fits inside.
inline constexpr float kDroneRadius = 0.35f;

/// A small quadcopter under `parent`, hidden: a dynamic body without gravity on a sphere of
/// `kDroneRadius` (on the layer that rays pass through, so the cameras' and wheels' rays never
/// stop at it), with its model "Model": a body, four arms and four rotors that spin.
engine::GameObject* BuildDroneBody(engine::Engine& engine, engine::Transform* parent,
                                   std::string name);

} // namespace content::driving
