#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Triangles that scene code builds itself (a road, a terrain), in an object's local space.
///
/// Front faces wind clockwise seen from outside: in the engine's left-handed frame,
/// Cross(b - a, c - a) of a triangle (a, b, c) points the way it faces.
struct MeshGeometry {
    std::vector<Vector3> positions;
    /// One per position; drawn normalised.
    std::vector<Vector3> normals;
    /// Three per triangle, into `positions`.
    std::vector<std::uint32_t> indices;
    /// Index counts of consecutive sub-meshes (a renderer's material slot i colours sub-mesh i);
    /// empty for one sub-mesh of every triangle.
    std::vector<std::uint32_t> subMeshCounts;
    /// One per position, or empty for white: each vertex's colour, multiplied with the material's
    /// main colour (sRGB, like it; alpha unused). Lets one surface vary without a material or a
    /// draw per shade.
    std::vector<Color> colors;
};

} // namespace engine
