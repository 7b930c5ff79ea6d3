#pragma once

#include "content/cars/BodyShape.h"
#include "render/Meshes.h"

namespace render {

/// Lofts one part of a car body (content/cars/BodyShape.h) from its key.
///
/// The Shell and the Glasshouse fill the unit cube that `BodyShape::BoxOf` maps to their box.
/// The Shell has two sub-meshes: 0 the paint, 1 the dark trim (seams, grille, the cabin's
/// floor and seats seen through the glass, a pickup's bed). The Glasshouse: 0 the roof and
/// pillars (the second body colour), 1 the glass. Doors and lids are in car units about their
/// hinge, turned so that their closed pose (`BodyHinge::closed`) puts them in place: 0 the
/// paint, 1 their glass. The Whole body is in car units on the car's root: 0 the paint (the
/// roof, pillars and mirrors too), 1 the glass with the trim and the dark lenses (reversing
/// lights, indicators), 2 the headlights, 3 the tail lights, 4 and 5 glowing covers over the left
/// and the right indicators (drawn only while they blink).
MeshData BuildCarBody(const content::cars::BodyKey& key);

} // namespace render
