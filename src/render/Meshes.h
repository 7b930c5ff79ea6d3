#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// The procedural meshes every MeshRenderer draws from, built on the CPU (no GL here).
///
/// Each shape fits the unit cube [-0.5, 0.5]^3 centred on the origin, so a renderer's scale is
/// its size in world units. Front faces wind clockwise seen from outside: in the engine's
/// left-handed frame, Cross(b - a, c - a) of a triangle (a, b, c) points along its outward
/// normal.
///
/// A mesh has one or more sub-meshes; a renderer's material slot i colours sub-mesh i, and a
/// renderer with fewer materials than sub-meshes colours the rest with its last material.
namespace render {

enum class MeshKind : std::uint8_t {
    /// "box" (also "cube"): flat-shaded unit cube; one sub-mesh.
    Box,
    /// "rounded-box": unit cube with rounded edges; sub-mesh 0 is the top and bottom (±y),
    /// sub-mesh 1 the four sides (a cabin's roof, and its windows).
    RoundedBox,
    /// "cylinder": lies along x (a wheel's axle), length 1, diameter 1; sub-mesh 0 is the
    /// mantle (a tyre's tread), sub-mesh 1 the two end caps (its rims).
    Cylinder,
    /// "disc": a flat round plate in the xz plane, diameter 1, seen from both sides.
    Disc,
    /// "torus": a ring about y in the xz plane: centre-line radius 0.4, tube radius 0.1.
    Torus,
    /// "plane": a 1x1 square in the xz plane facing +y.
    Plane,
    /// "sphere": diameter 1.
    Sphere,
};

inline constexpr int kMeshKindCount = 7;

/// The mesh a MeshRenderer's name asks for (case-insensitive); empty when no shape has that
/// name.
std::optional<MeshKind> MeshKindFromName(std::string_view name);

/// The canonical name of a shape ("rounded-box").
std::string_view MeshName(MeshKind kind);

struct MeshVertex {
    engine::Vector3 position;
    /// Unit length.
    engine::Vector3 normal;
    /// The vertex's colour in linear light, multiplied with the material's (white for none).
    engine::Vector3 tint{1.0f, 1.0f, 1.0f};
};

/// A run of triangles in `MeshData::indices`.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    /// A multiple of 3.
    std::uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    /// Triangles, three indices each, into `vertices`.
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
};

/// The shape at the detail the renderer uses.
MeshData BuildMesh(MeshKind kind);

MeshData BuildBox();
/// `radius` is the edge rounding (0 to 0.5), `segments` the steps along each quarter arc (1+).
MeshData BuildRoundedBox(float radius, int segments);
/// `segments` around the axis (3+).
MeshData BuildCylinder(int segments);
MeshData BuildDisc(int segments);
/// `rings` around the centre line and `sides` around the tube (3+ each).
MeshData BuildTorus(int rings, int sides);
MeshData BuildPlane();
/// `slices` around y (3+), `stacks` from pole to pole (2+).
MeshData BuildSphere(int slices, int stacks);

} // namespace render
