/*
 * Turns a shape name or a MeshKind into indexed triangles around the origin. Names resolve through
 * kNames, and BuildMesh fixes the detail and calls one Build function per shape. Those functions
 * feed a MeshBuilder in the same order: Vertex gives the index of a new vertex, Triangle and Quad
 * join such indices, EndSubMesh closes the run for one material slot, and Take hands over the
 * result. Nothing is kept between calls, so each one builds a fresh mesh. Segment counts below a
 * shape's minimum are raised to it, not refused.
 */
#include "render/Meshes.h"

#include "engine/math/Mathf.h"
#include "render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace render {

namespace {

using engine::Vector3;

// The first kMeshKindCount rows of the table must stay in MeshKind order, since MeshName indexes
// them by the enum's value. A further alias goes at the end and raises the array size by one.
struct NamedKind {
    std::string_view name;
    MeshKind kind;
};

// Canonical names first (MeshName reads them by kind), aliases after.
constexpr std::array<NamedKind, kMeshKindCount + 1> kNames = {{
    {"box", MeshKind::Box},
    {"rounded-box", MeshKind::RoundedBox},
    {"cylinder", MeshKind::Cylinder},
    {"disc", MeshKind::Disc},
    {"torus", MeshKind::Torus},
    {"plane", MeshKind::Plane},
    {"sphere", MeshKind::Sphere},
    {"cube", MeshKind::Box},
}};

// Folds ASCII capitals in `a` alone, so `b` must already be lower case: "CUBE" matches "cube", but
// a table entry with a capital in it would match nothing.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char ca = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (ca != b[i]) {
            return false;
        }
    }
    return true;
}

// A point on the unit circle in the xz plane at `turn` (0..1) of a full turn.
Vector3 Around(float turn) {
    // Turn 0 gives +x and 0.25 gives +z. Callers step i / n for i below n, so the starting point
    // is not repeated at the end.
    const float angle = turn * 2.0f * engine::Mathf::Pi;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

// The three axes of a box face: its outward normal and the two axes spanning it.
struct Face {
    Vector3 normal;
    Vector3 u;
    Vector3 v;
};

// The two y faces must come first: BuildRoundedBox puts entries 0 and 1 in its first sub-mesh and
// the rest in its second. The spanning axes do not share one handedness (u x v is -y for both y
// faces), so corner order alone does not tell which side is out.
constexpr std::array<Face, 6> kFaces = {{
    {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
}};

} // namespace

// An empty or unlisted name matches no row and gives an empty result, which leaves the fallback to
// the caller.
std::optional<MeshKind> MeshKindFromName(std::string_view name) {
    for (const NamedKind& entry : kNames) {
        if (EqualsIgnoringCase(name, entry.name)) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::string_view MeshName(MeshKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // The bound keeps a value cast from outside the enum from reading past the canonical rows.
    // Such a value is named "box", the same shape BuildMesh falls back to.
    return index < kMeshKindCount ? kNames[index].name : std::string_view("box");
}

MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
    case MeshKind::Box:
        return BuildBox();
    case MeshKind::RoundedBox:
        return BuildRoundedBox(0.12f, 3);
    case MeshKind::Cylinder:
        return BuildCylinder(32);
    case MeshKind::Disc:
        return BuildDisc(32);
    case MeshKind::Torus:
        return BuildTorus(32, 12);
    case MeshKind::Plane:
        return BuildPlane();
    case MeshKind::Sphere:
        return BuildSphere(24, 16);
    }
    return BuildBox();
}

MeshData BuildBox() {
    MeshBuilder b;
    for (const Face& face : kFaces) {
        const Vector3 centre = face.normal * 0.5f;
        const Vector3 u = face.u * 0.5f;
        const Vector3 v = face.v * 0.5f;
        // C++ leaves the order of these four Vertex calls open, so the order of vertices in the
        // buffer may differ between compilers. The quad is unaffected, because each index reaches
        // its own parameter. Corners are not shared between faces, which keeps the shading flat:
        // 24 vertices for the cube.
        b.Quad(b.Vertex(centre - u - v, face.normal), b.Vertex(centre + u - v, face.normal),
               b.Vertex(centre + u + v, face.normal), b.Vertex(centre - u + v, face.normal));
    }
    b.EndSubMesh();
    return b.Take();
}

MeshData BuildRoundedBox(float radius, int segments) {
    // NaN would pass through clamp, so non-finite input is replaced first. The lower bound also
    // keeps p - core below at least 0.01 long, so that it can be normalized.
    const float r = std::isfinite(radius) ? std::clamp(radius, 0.01f, 0.5f) : 0.1f;
    const int n = std::max(segments, 1);
    const float inner = 0.5f - r;

    // Samples along one face axis: the rounded band at each end is cut where the face meets its
    // neighbour (45 degrees along the edge's arc), in equal angle steps, so that the points of
    // two neighbouring faces coincide along the seam.
    std::vector<float> samples;
    // Runs from the outer edge inwards, so the samples ascend. For radius 0.12 and 3 segments,
    // inner is 0.38 and the tangents of 45, 30, 15 and 0 degrees give -0.5, -0.449, -0.412 and
    // -0.38. The second loop mirrors them, which makes 8 samples and 49 quads per face.
    for (int k = n; k >= 0; --k) {
        const float angle =
            static_cast<float>(k) / static_cast<float>(n) * 0.25f * engine::Mathf::Pi;
        samples.push_back(-inner - r * std::tan(angle));
    }
    for (int k = 0; k <= n; ++k) {
        const float angle =
            static_cast<float>(k) / static_cast<float>(n) * 0.25f * engine::Mathf::Pi;
        const float s = inner + r * std::tan(angle);
        if (s > samples.back()) { // with a radius of 0.5 the two bands meet in the middle
            samples.push_back(s);
        }
    }
    const auto count = static_cast<std::uint32_t>(samples.size());

    MeshBuilder b;
    const auto addFace = [&](const Face& face) {
        std::vector<std::uint32_t> grid;
        grid.reserve(static_cast<std::size_t>(count) * count);
        for (const float sv : samples) {
            for (const float su : samples) {
                const Vector3 p = face.normal * 0.5f + face.u * su + face.v * sv;
                const Vector3 core{std::clamp(p.x, -inner, inner), std::clamp(p.y, -inner, inner),
                                   std::clamp(p.z, -inner, inner)};
                // The grid point on the flat cube is pulled onto the rounded surface: core is the
                // nearest point of the inner cube, and the vertex lies r away from it. In the
                // middle of a face only the face's axis differs, so the point stays at 0.5. On an
                // edge with r = 0.12 both axes go from 0.5 to 0.38 + 0.12 x 0.707 = 0.465, and the
                // neighbouring face arrives at the same place and normal.
                const Vector3 normal = (p - core).Normalized();
                grid.push_back(b.Vertex(core + normal * r, normal));
            }
        }
        for (std::uint32_t j = 0; j + 1 < count; ++j) {
            for (std::uint32_t i = 0; i + 1 < count; ++i) {
                b.Quad(grid[j * count + i], grid[j * count + i + 1], grid[(j + 1) * count + i + 1],
                       grid[(j + 1) * count + i]);
            }
        }
    };
    // Top and bottom are closed off as sub-mesh 0 before the sides are added. Swapping these steps
    // would swap the material slots.
    addFace(kFaces[0]);
    addFace(kFaces[1]);
    b.EndSubMesh();
    for (std::size_t f = 2; f < kFaces.size(); ++f) {
        addFace(kFaces[f]);
    }
    b.EndSubMesh();
    return b.Take();
}

MeshData BuildCylinder(int segments) {
    const int n = std::max(segments, 3);
    MeshBuilder b;
    // Around the x axis: a wheel's axle. The unit circle of Around() turned from xz into yz.
    const auto radial = [n](int i) {
        const Vector3 p = Around(static_cast<float>(i) / static_cast<float>(n));
        return Vector3{0.0f, p.z, p.x};
    };
    std::vector<std::uint32_t> left, right;
    for (int i = 0; i < n; ++i) {
        // One vertex per end and step, shared by the two quads that meet there, so the mantle
        // shades smoothly round the axis.
        left.push_back(b.Vertex(radial(i) * 0.5f + Vector3{-0.5f, 0.0f, 0.0f}, radial(i)));
        right.push_back(b.Vertex(radial(i) * 0.5f + Vector3{0.5f, 0.0f, 0.0f}, radial(i)));
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        // The modulo closes the ring: with 32 segments, quad 31 joins vertex 31 back to vertex 0.
        const std::size_t next = (i + 1) % left.size();
        b.Quad(left[i], left[next], right[next], right[i]);
    }
    b.EndSubMesh();
    for (const float x : {-0.5f, 0.5f}) {
        const Vector3 normal{x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
        const std::uint32_t centre = b.Vertex({x, 0.0f, 0.0f}, normal);
        std::vector<std::uint32_t> rim;
        for (int i = 0; i < n; ++i) {
            // The caps repeat the mantle's rim positions with an axial normal, since a vertex
            // holds one normal. Sharing them would blur the hard edge.
            rim.push_back(b.Vertex(radial(i) * 0.5f + Vector3{x, 0.0f, 0.0f}, normal));
        }
        for (std::size_t i = 0; i < rim.size(); ++i) {
            b.Triangle(centre, rim[i], rim[(i + 1) % rim.size()]);
        }
    }
    b.EndSubMesh();
    return b.Take();
}

MeshData BuildDisc(int segments) {
    const int n = std::max(segments, 3);
    MeshBuilder b;
    // Both sides, each with its own normals, so the plate lights correctly from above and below.
    for (const float side : {1.0f, -1.0f}) {
        const Vector3 normal{0.0f, side, 0.0f};
        // The two fans share positions but no vertices: 32 segments give 2 x 33 vertices and 64
        // triangles, all in one sub-mesh.
        const std::uint32_t centre = b.Vertex(Vector3::Zero, normal);
        std::vector<std::uint32_t> rim;
        for (int i = 0; i < n; ++i) {
            rim.push_back(
                b.Vertex(Around(static_cast<float>(i) / static_cast<float>(n)) * 0.5f, normal));
        }
        for (std::size_t i = 0; i < rim.size(); ++i) {
            b.Triangle(centre, rim[i], rim[(i + 1) % rim.size()]);
        }
    }
    b.EndSubMesh();
    return b.Take();
}

MeshData BuildTorus(int rings, int sides) {
    // The two radii add up to 0.5, so the outer rim just touches the unit cube. Changing one means
    // changing the other.
    constexpr float kCentreLine = 0.4f;
    constexpr float kTube = 0.1f;
    const int nr = std::max(rings, 3);
    const int ns = std::max(sides, 3);
    MeshBuilder b;
    std::vector<std::uint32_t> grid;
    for (int i = 0; i < nr; ++i) {
        const Vector3 radial = Around(static_cast<float>(i) / static_cast<float>(nr));
        for (int j = 0; j < ns; ++j) {
            const float angle =
                static_cast<float>(j) / static_cast<float>(ns) * 2.0f * engine::Mathf::Pi;
            const Vector3 normal = radial * std::cos(angle) + Vector3::Up * std::sin(angle);
            grid.push_back(b.Vertex(radial * kCentreLine + normal * kTube, normal));
        }
    }
    const auto at = [&](int i, int j) {
        // Both directions wrap, so the loops below can ask for i + 1 and j + 1 without a special
        // case: with 32 rings and 12 sides, at(32, 12) is at(0, 0).
        return grid[static_cast<std::size_t>((i % nr) * ns + (j % ns))];
    };
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < ns; ++j) {
            b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    b.EndSubMesh();
    return b.Take();
}

MeshData BuildPlane() {
    MeshBuilder b;
    const Vector3 up = Vector3::Up;
    b.Quad(b.Vertex({-0.5f, 0.0f, -0.5f}, up), b.Vertex({0.5f, 0.0f, -0.5f}, up),
           b.Vertex({0.5f, 0.0f, 0.5f}, up), b.Vertex({-0.5f, 0.0f, 0.5f}, up));
    b.EndSubMesh();
    return b.Take();
}

MeshData BuildSphere(int slices, int stacks) {
    const int ns = std::max(slices, 3);
    const int nt = std::max(stacks, 2);
    MeshBuilder b;
    // Each pole is a single vertex outside `rings`, so ring 0 is stack 1.
    const std::uint32_t south = b.Vertex({0.0f, -0.5f, 0.0f}, Vector3::Down);
    std::vector<std::uint32_t> rings; // stacks 1 .. nt-1, ns vertices each
    for (int t = 1; t < nt; ++t) {
        const float polar = static_cast<float>(t) / static_cast<float>(nt) * engine::Mathf::Pi;
        // The minus sign makes the rings climb from south to north. With 16 stacks, t = 8 is the
        // equator, where y is 0 and the ring radius 1, before the halving below.
        const float y = -std::cos(polar);
        const float ringRadius = std::sin(polar);
        for (int s = 0; s < ns; ++s) {
            const Vector3 radial = Around(static_cast<float>(s) / static_cast<float>(ns));
            const Vector3 normal{radial.x * ringRadius, y, radial.z * ringRadius};
            rings.push_back(b.Vertex(normal * 0.5f, normal));
        }
    }
    const std::uint32_t north = b.Vertex({0.0f, 0.5f, 0.0f}, Vector3::Up);
    const auto at = [&](int ring, int s) {
        // Only `s` wraps. `ring` must stay below ringCount, which the loop's ring + 1 test
        // ensures.
        return rings[static_cast<std::size_t>(ring * ns + (s % ns))];
    };
    const int ringCount = nt - 1;
    for (int s = 0; s < ns; ++s) {
        // With 2 stacks there is one ring: both fans meet on it and the quad loop does not run.
        b.Triangle(south, at(0, s), at(0, s + 1));
        b.Triangle(north, at(ringCount - 1, s), at(ringCount - 1, s + 1));
        for (int ring = 0; ring + 1 < ringCount; ++ring) {
            b.Quad(at(ring, s), at(ring, s + 1), at(ring + 1, s + 1), at(ring + 1, s));
        }
    }
    b.EndSubMesh();
    return b.Take();
}

} // namespace render
