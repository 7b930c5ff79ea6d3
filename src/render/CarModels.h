#pragma once

#include "render/Meshes.h"

#include <optional>
#include <string_view>
#include <vector>

/// The meshes the car content names beyond the primitive shapes, built from those shapes.
///
/// Wheel parts ("tyre-<model>", "rim-<style>", "wheel-hub", "brake-disc") are made for a wheel
/// 1 unit across with its axle along x: tyres and rims 0.35 wide (x in [-0.175, 0.175]), rims
/// 0.8 across, the rim's face on the -x side. A tyre's inner radius follows its profile (a tall
/// sidewall leaves room for a small rim only). Rims have two sub-meshes: 0 the face (spokes,
/// centre cap) in the rim colour, 1 the barrel and lip in the second colour.
///
/// Body parts ("<kind>-<variant>", such as "spoiler-gtwing", usually prefixed with the car's
/// name: "Redstreak/spoiler-gtwing") fill the unit cube [-0.5, 0.5]^3 that the content scales to
/// the part's box, front toward +z; one sub-mesh.
///
/// "dial-face" is a cockpit dial 1 across in the xy plane, seen from -z: sub-mesh 0 the face, 1
/// its marks over the 270 degrees its needle sweeps.
///
/// Car bodies ("body-<style>-<part>-<detail>-<size>", content/cars/BodyShape.h) are lofted from
/// their body style fitted to the size the name carries (CarBodies.h).
namespace render {

/// The model a renderer's mesh name asks for; empty for a name no model has. A prefix up to the
/// last '/' (the car's name) is ignored.
std::optional<MeshData> BuildCarModel(std::string_view name);

/// Every model name (without a car prefix) but the bodies, whose names carry their size.
std::vector<std::string_view> CarModelNames();

} // namespace render
