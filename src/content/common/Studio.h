#pragma once

#include "engine/render/Color.h"

namespace engine {
class Engine;
class Transform;
} // namespace engine

namespace content {

/// The room a car is shown in: a floor, a curved backdrop round it, a turntable platform under
/// the car with a soft contact shadow, and studio lights (a key light from above that casts the
/// shadows, and two fills from the sides so the paint reads as itself from every side).
struct StudioLook {
    engine::Color floor;
    engine::Color backdrop;
    engine::Color platform;
    /// Radius of the backdrop's ring round the car, in metres.
    float radius = 14.0f;
    /// Whether the room is a workshop: racks, a workbench and strip lights along the walls
    /// instead of a seamless studio.
    bool workshop = false;
};

/// Builds the studio as "Studio" under `parent`, centred on the origin with the floor at
/// height 0 (where the car's stand puts the wheels).
void BuildStudio(engine::Engine& engine, engine::Transform* parent, const StudioLook& look);

} // namespace content
