#pragma once

#include "content/cars/BodyShape.h"

#include <memory>

namespace engine {
class Engine;
class GameObject;
class Material;
} // namespace engine

namespace content::cars {

/// The materials a car body is drawn in.
struct BodyLook {
    std::shared_ptr<engine::Material> paint;
    /// The roof and pillars (the second body colour of a two-tone car).
    std::shared_ptr<engine::Material> accent;
    std::shared_ptr<engine::Material> glass;
    /// Seams, grille and what shows of the inside.
    std::shared_ptr<engine::Material> trim;
};

/// Puts a body of `shape` on `root`, scaled by `unit` (the length of one car unit in `root`'s
/// frame: 1 on a car root already scaled to car units): "Body" (the lower
/// body) and "Cabin" (the glasshouse), each an object scaled to its box; the hinged parts
/// "Door1" .. "Door5" (front left, front right, rear left, rear right, boot lid or tailgate;
/// those the body has) and "Bonnet", each at its hinge in its closed pose; and "Lamps", whose
/// lamps glow in materials of this car alone, switched by a `game::CarLamps` on `root`.
/// `withMirrors` adds the stock door mirrors (a car whose mirrors are a tuning part has none).
///
/// The `Lite` build (traffic) is one object, "Body", drawing the `BodyPart::Whole` mesh: the
/// doors and lids closed in place, the stock mirrors, and the lamps, in the paint (the accent
/// too), the glass (the trim too: meant for opaque glass), the headlights' and the tail lights'
/// materials, and the indicators' covers, seen only while they blink; the reversing lights are
/// dark lenses in the glass.
void BuildBody(engine::Engine& engine, engine::GameObject& root, const BodyShape& shape,
               BodyDetail detail, const BodyLook& look, bool withMirrors, float unit = 1.0f);

} // namespace content::cars
