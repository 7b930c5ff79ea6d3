/*
 * Turns a model name into a mesh for a car's wheels, dial and bolt-on parts, assembled from scaled
 * primitives and lathed cross-sections. BuildCarModel hands car body names to BuildCarBody and
 * looks other names up in tables that pair a name with a builder. Wheel pieces lie about the x
 * axis with their outer face toward -x; body parts are laid out in a cube from -0.5 to 0.5.
 * Builders add shapes to a MeshBuilder, and each EndSubMesh closes what has gathered since the
 * last, so the order of those calls fixes the sub-mesh numbers. The tables and primitives are
 * built once, on first use, and then only read.
 */
#include "render/CarModels.h"

#include "content/cars/BodyShape.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "render/CarBodies.h"
#include "render/Matrices.h"
#include "render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace render {

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kPi = engine::Mathf::Pi;
// Half of that width: wheel parts run from x = -0.175, the outer side, to x = 0.175.
constexpr float kHalfWidth = 0.175f; // wheel parts: 0.35 wide
constexpr float kRimRadius = 0.4f;
// The barrel's wall lies between this radius and 0.34. Spokes and discs are sized to end in it, so
// a change here has to be matched by the literal 0.34 and 0.74 (twice this radius) further down.
constexpr float kBarrelRadius = 0.37f;
constexpr int kLatheSegments = 32;

// ---- Putting shapes together ---------------------------------------------------------------

// The primitive shapes at two levels of detail: small bits (caps, bolts, studs, lamps) take
// the coarse one, as the triangle count is what a software rasteriser pays for per vertex.
constexpr float kSmallPart = 0.16f;

// Returns a reference into one of two static tables, so it stays valid for the rest of the program
// and the shapes are generated only once. Only the tessellation differs between the tables; either
// version of a kind takes the same placement matrix.
const MeshData& Shape(MeshKind kind, bool small) {
    static const std::array<MeshData, kMeshKindCount> full = [] {
        std::array<MeshData, kMeshKindCount> built;
        for (int k = 0; k < kMeshKindCount; ++k) {
            // The loop index is cast straight to a MeshKind, so the enum has to run from 0 to
            // kMeshKindCount - 1 without gaps.
            built[static_cast<std::size_t>(k)] = BuildMesh(static_cast<MeshKind>(k));
        }
        return built;
    }();
    static const std::array<MeshData, kMeshKindCount> coarse = [] {
        // Starts as a copy of the full table, which therefore has to be initialised first. Kinds
        // that are not replaced below, such as Box, are the same at both levels.
        std::array<MeshData, kMeshKindCount> built = full;
        built[static_cast<std::size_t>(MeshKind::RoundedBox)] = BuildRoundedBox(0.12f, 1);
        built[static_cast<std::size_t>(MeshKind::Cylinder)] = BuildCylinder(12);
        built[static_cast<std::size_t>(MeshKind::Sphere)] = BuildSphere(10, 6);
        return built;
    }();
    return (small ? coarse : full)[static_cast<std::size_t>(kind)];
}

// `kind` scaled to `size`, centred on `centre`, turned by `turn`.
void Put(MeshBuilder& b, MeshKind kind, const Vector3& centre, const Vector3& size,
         const Quaternion& turn = Quaternion::Identity) {
    // The longest side decides, measured in the model's own units before anything scales the
    // model. A wheel stud of 0.05 by 0.035 by 0.035 takes the coarse cylinder, while a disc 0.03
    // thick and 0.74 across takes the full one.
    const bool small = std::max({size.x, size.y, size.z}) < kSmallPart;
    // The size applies along the shape's own axes, before the turn. A cylinder's axis is x, so a
    // size of {1.0, 0.7, 0.35} turned 90 degrees about y ends up 1.0 long in z, 0.7 high and 0.35
    // wide.
    b.Append(Shape(kind, small), TranslationRotationScale(centre, turn, size));
}

// `kind` filling the box from `low` to `high`.
void Span(MeshBuilder& b, MeshKind kind, const Vector3& low, const Vector3& high) {
    // Each corner of `low` must be below that of `high`; swapped corners would give a negative
    // size, which turns the shape inside out.
    Put(b, kind, (low + high) * 0.5f, high - low);
}

// The same shape on both sides: at `centre` and mirrored across x = 0.
void Pair(MeshBuilder& b, MeshKind kind, const Vector3& centre, const Vector3& size,
          const Quaternion& turn = Quaternion::Identity) {
    Put(b, kind, centre, size, turn);
    // Mirroring a rotation across x = 0 keeps x and w and negates y and z, so a tilt of 20 degrees
    // about z becomes -20 on the other side. Only the placement is mirrored, not the vertices, so
    // the triangles keep their winding. This relies on the shape itself being symmetric in x.
    const Quaternion mirrored{turn.x, -turn.y, -turn.z, turn.w};
    Put(b, kind, {-centre.x, centre.y, centre.z}, size, mirrored);
}

// A point at `radius` from the x axis, `degrees` round it (0 is up, 90 is forward).
Vector3 OnWheel(float x, float radius, float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    return {x, radius * std::cos(a), radius * std::sin(a)};
}

// A bar in a wheel's face from one point to another: `thickness` along x, `width` across.
void Bar(MeshBuilder& b, const Vector3& from, const Vector3& to, float width, float thickness,
         MeshKind kind = MeshKind::Box) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    // Coinciding end points give no direction, and dividing by the length below would spread NaN
    // into the mesh, so such a bar is dropped.
    if (length <= 1e-6f) {
        return;
    }
    const Vector3 up = along / length;
    // Perpendicular to both the bar and the x axis, so the box's y runs along the bar, its z
    // across it within the wheel's face and its x through the thickness. A bar parallel to x would
    // make this cross product zero, so the two ends must differ in y or z.
    const Vector3 forward = Vector3::Cross(Vector3::Right, up).Normalized();
    Put(b, kind, (from + to) * 0.5f, {thickness, length, width},
        Quaternion::LookRotation(forward, up));
}

// A spoke from radius `inner` at `degrees` to the barrel, ending `sweep` degrees further round.
void Spoke(MeshBuilder& b, float x, float inner, float degrees, float sweep, float width,
           float thickness) {
    // The centre line ends at 0.365, inside the barrel's wall (0.34 to 0.37), so the spoke joins
    // the barrel without a gap. A spoke with a sweep is still one straight bar, a chord between
    // the two angles.
    Bar(b, OnWheel(x, inner, degrees), OnWheel(x, kBarrelRadius - 0.005f, degrees + sweep), width,
        thickness);
}

// A solid of revolution about x from a closed cross-section in (x, radius), walked so that the
// solid lies to the right of the walk (clockwise with x right and the radius up). Each edge of
// the section is a flat band, so corners stay crisp.
struct Section {
    // Position along the wheel's axis; `r` is the distance from that axis and should not be
    // negative.
    float x;
    float r;
};

// The last point is joined back to the first, so a loop need not repeat its start. Every edge gets
// two rings of its own vertices that share one slope in their normals: shading is smooth round the
// axis and breaks between edges. An eight-point section at 32 segments costs 512 vertices and 256
// quads.
void Lathe(MeshBuilder& b, const std::vector<Section>& loop, int segments = kLatheSegments) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Section& p = loop[i];
        const Section& q = loop[(i + 1) % loop.size()];
        const float dx = q.x - p.x;
        const float dr = q.r - p.r;
        const float length = std::sqrt(dx * dx + dr * dr);
        // Skips points that coincide, as they have no direction to take a normal from. Tyre relies
        // on this: its last arc ends on the loop's first point, so the closing edge has
        // practically no length.
        if (length <= 1e-7f) {
            continue;
        }
        // The normal is the edge's direction turned a quarter to the left, away from the solid.
        // Walking along the top with dx > 0 and dr = 0 gives (0, 1), straight out from the axis;
        // walking down the right side gives (1, 0). A loop walked the other way would light and
        // face inward.
        const float nx = -dr / length;
        const float nr = dx / length;
        std::vector<std::uint32_t> ringP, ringQ;
        for (int s = 0; s < segments; ++s) {
            const float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
            const float c = std::cos(a);
            const float sn = std::sin(a);
            const Vector3 normal{nx, nr * c, nr * sn};
            ringP.push_back(b.Vertex({p.x, p.r * c, p.r * sn}, normal));
            ringQ.push_back(b.Vertex({q.x, q.r * c, q.r * sn}, normal));
        }
        for (std::size_t s = 0; s < ringP.size(); ++s) {
            // The last facet wraps round to the ring's first vertices, so the surface closes
            // exactly without a duplicate column.
            const std::size_t next = (s + 1) % ringP.size();
            // This corner order makes the cross product of the quad's first two edges point along
            // the outward normal, the same rule that TowardDriver keeps for its triangles.
            b.Quad(ringP[s], ringP[next], ringQ[next], ringQ[s]);
        }
    }
}

// A flat ring (a washer) about x: from `x0` to `x1`, radii `inner` to `outer`.
void Ring(MeshBuilder& b, float x0, float x1, float inner, float outer) {
    // Clockwise as Lathe requires, provided that x0 < x1 and inner < outer. Swapping just one of
    // the pairs turns the ring inside out.
    Lathe(b, {{x0, outer}, {x1, outer}, {x1, inner}, {x0, inner}});
}

// A quarter arc of the section from `from` round `centre`, `steps` points (the end included).
void Arc(std::vector<Section>& loop, Section centre, float radius, float fromDegrees,
         float toDegrees, int steps) {
    // Starts at 1 because the caller has already added the arc's first point. From 90 to 0 degrees
    // in four steps this adds the points at 67.5, 45, 22.5 and 0; a single step gives a plain
    // bevel.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float a = (fromDegrees + (toDegrees - fromDegrees) * t) * engine::Mathf::Deg2Rad;
        loop.push_back({centre.x + radius * std::cos(a), centre.r + radius * std::sin(a)});
    }
}

// ---- Wheels ----------------------------------------------------------------------------------

struct TyreShape {
    /// Where the rim sits: the inner radius.
    float inner;
    /// Radius of the tread's rounded edges.
    float shoulder;
    /// Centres of the circumferential grooves across the tread.
    std::vector<float> grooves;
    // Width of each groove along x. It has no effect when `grooves` is empty, so the smooth tyres
    // pass 0.
    float grooveWidth;
    /// Outer radius of the carcass (tread blocks, if any, reach 0.5).
    float outer = 0.5f;
    /// Facets round the wheel, and per rounded shoulder.
    int segments = 40;
    // With 1, each shoulder becomes a single bevel.
    int shoulderSteps = 4;
};

// Builds the whole tyre as one closed section and lathes it. The groove centres must be in
// ascending order and must not overlap, and each groove has to fit between the shoulders, within
// plus or minus (kHalfWidth - shoulder), or the outline would cross itself. For the touring tyre
// that limit is 0.105, and its outer groove ends at 0.0625.
void Tyre(MeshBuilder& b, const TyreShape& shape) {
    const float w = kHalfWidth;
    const float s = shape.shoulder;
    const float R = shape.outer;
    std::vector<Section> loop;
    // Across the tread, left to right, dipping into each groove.
    loop.push_back({-w + s, R});
    // Each groove adds a square notch of four points: down at the left wall, across the floor and
    // up at the right wall. With an outer radius of 0.5 the floor lies at 0.486.
    for (const float g : shape.grooves) {
        const float half = 0.5f * shape.grooveWidth;
        loop.push_back({g - half, R});
        loop.push_back({g - half, R - 0.014f});
        loop.push_back({g + half, R - 0.014f});
        loop.push_back({g + half, R});
    }
    loop.push_back({w - s, R});
    // The walk turns down here: the arc begins at the top of the shoulder, where the tread's last
    // point already is, and ends on the side wall at x = w.
    Arc(loop, {w - s, R - s}, s, 90.0f, 0.0f, shape.shoulderSteps); // right shoulder, down
    loop.push_back({w, shape.inner + 0.02f});
    loop.push_back({w - 0.02f, shape.inner}); // the bead, where the tyre meets the rim
    loop.push_back({-w + 0.02f, shape.inner});
    loop.push_back({-w, shape.inner + 0.02f});
    loop.push_back({-w, R - s});
    // The left shoulder, ending short of the start.
    Arc(loop, {-w + s, R - s}, s, 180.0f, 90.0f, std::max(1, shape.shoulderSteps - 1));
    Lathe(b, loop, shape.segments);
}

// The carcass and the blocks share one sub-mesh, so a tyre has a single material slot. With
// `blocks` set, `outer` should be below 0.5, since the blocks end at 0.5 and would otherwise not
// stand proud.
MeshData TyreModel(const TyreShape& shape, bool blocks) {
    MeshBuilder b;
    Tyre(b, shape);
    if (blocks) {
        // Off-road tread: two staggered rows of blocks standing proud of the carcass.
        for (int i = 0; i < 20; ++i) {
            for (const float x : {-0.08f, 0.08f}) {
                // Twenty blocks a row are 18 degrees apart, and the +x row is shifted by half of
                // that, 9 degrees, so its blocks face the gaps of the other row.
                const float degrees = static_cast<float>(i) * 18.0f + (x > 0.0f ? 9.0f : 0.0f);
                // Each block is rooted 0.01 inside the carcass so that no gap shows beneath its
                // flat base. On a carcass of 0.47 it runs from 0.46 to 0.5 and stands 0.03 proud.
                // It is 0.13 wide along the axle, which leaves a channel of 0.03 between the two
                // rows.
                Bar(b, OnWheel(x, shape.outer - 0.01f, degrees), OnWheel(x, 0.5f, degrees), 0.09f,
                    0.13f);
            }
        }
    }
    b.EndSubMesh();
    return b.Take();
}

// The barrel the tyre sits on, with a flange at each edge; the second sub-mesh of a rim.
void Barrel(MeshBuilder& b, float lipInner) {
    const float w = kHalfWidth;
    Lathe(b, {{-w, kRimRadius},
              {-w + 0.025f, kRimRadius},
              {-w + 0.025f, kBarrelRadius},
              {w - 0.025f, kBarrelRadius},
              {w - 0.025f, kRimRadius},
              {w, kRimRadius},
              {w, 0.34f},
              {-w, 0.34f}});
    // The default of 1.0 fails this test, so a rim without a set value gets no lip. With 0.26 the
    // lip covers radii 0.26 to 0.345 and overlaps the barrel's wall by 0.005, which closes the
    // joint.
    if (lipInner < 0.34f) {
        Ring(b, -w, -w + 0.02f, lipInner, 0.345f); // a wide polished lip round a deep face
    }
}

// The middle of a rim's face: the plate the spokes start from and the centre cap.
void Centre(MeshBuilder& b, float x, float plate, float cap) {
    // `plate` and `cap` are diameters, unlike the radii taken by the spokes. The plate has to
    // reach past the spokes' inner ends to hide them: a plate of 0.26 has a radius of 0.13 and
    // covers spokes that start at 0.08.
    Put(b, MeshKind::Cylinder, {x + 0.01f, 0.0f, 0.0f}, {0.04f, plate, plate});
    // The cap stands further out than the plate. At x = -0.11 the plate's outer face is at -0.12
    // and the cap's at -0.15.
    Put(b, MeshKind::Cylinder, {x - 0.015f, 0.0f, 0.0f}, {0.05f, cap, cap});
}

// Evenly spaced spokes.
void Spokes(MeshBuilder& b, int count, float x, float inner, float width, float thickness,
            float sweep = 0.0f, float startDegrees = 0.0f) {
    // The angles divide the full circle, so five spokes stand 72 degrees apart. Two calls with
    // opposite sweeps build the crossed and forked patterns among the rims.
    for (int i = 0; i < count; ++i) {
        const float degrees =
            startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(count);
        Spoke(b, x, inner, degrees, sweep, width, thickness);
    }
}

constexpr float kFace = -0.11f; // where a rim's face sits, toward the outer (-x) side

using FaceBuilder = std::function<void(MeshBuilder&)>;

// One entry of the rim table. `face` only adds the shapes of the front; RimMesh closes its
// sub-mesh and adds the barrel, so a face builder must not call EndSubMesh itself.
struct RimModel {
    std::string_view name;
    FaceBuilder face;
    float lipInner = 1.0f; // below 0.34: a deep dish's wide lip
};

// Built on the first call and kept for the program's life. Entries without a third value keep the
// default `lipInner` and so have no lip.
const std::vector<RimModel>& Rims() {
    static const std::vector<RimModel> rims = {
        {"rim-steelie",
         [](MeshBuilder& b) {
             Put(b, MeshKind::Cylinder, {kFace + 0.02f, 0.0f, 0.0f}, {0.03f, 0.74f, 0.74f});
             for (int i = 0; i < 8; ++i) {
                 // The disc's outer face is at x = -0.105 and these flattened spheres reach
                 // -0.125, so each shows as a low dome 0.02 high.
                 Put(b, MeshKind::Sphere, OnWheel(kFace, 0.24f, 45.0f * static_cast<float>(i)),
                     {0.03f, 0.07f, 0.07f});
             }
             Centre(b, kFace, 0.3f, 0.2f);
         }},
        {"rim-fivespoke",
         [](MeshBuilder& b) {
             Spokes(b, 5, kFace, 0.08f, 0.075f, 0.05f);
             Centre(b, kFace, 0.26f, 0.14f);
         }},
        {"rim-multispoke",
         [](MeshBuilder& b) {
             Spokes(b, 10, kFace, 0.09f, 0.03f, 0.04f);
             Centre(b, kFace, 0.24f, 0.14f);
         }},
        {"rim-mesh",
         [](MeshBuilder& b) {
             // Both sets start at the same twelve angles and sweep opposite ways. Roots are 30
             // degrees apart, so a spoke leaning forward meets the next root's backward one about
             // 15 degrees on, which weaves the net.
             Spokes(b, 12, kFace, 0.1f, 0.018f, 0.03f, 35.0f);
             Spokes(b, 12, kFace, 0.1f, 0.018f, 0.03f, -35.0f);
             Centre(b, kFace, 0.24f, 0.12f);
         }},
        {"rim-deepdish",
         [](MeshBuilder& b) {
             // The face sits at x = 0.04 rather than kFace, 0.215 behind the wheel's outer edge at
             // -0.175. That depth is what the lip frames.
             Spokes(b, 5, 0.04f, 0.08f, 0.06f, 0.05f);
             Centre(b, 0.04f, 0.24f, 0.14f);
         },
         0.26f},
        {"rim-turbofan",
         [](MeshBuilder& b) {
             Spokes(b, 16, kFace, 0.12f, 0.05f, 0.012f, 22.0f);
             // The ring ties the blades' tips together; its outer radius meets the barrel's wall.
             Ring(b, kFace - 0.02f, kFace + 0.02f, 0.32f, kBarrelRadius);
             Centre(b, kFace, 0.26f, 0.16f);
         }},
        {"rim-splitspoke",
         [](MeshBuilder& b) {
             // Each root sends out two spokes that part as they go, 14 degrees apart at the
             // barrel.
             Spokes(b, 5, kFace, 0.1f, 0.035f, 0.045f, 7.0f);
             Spokes(b, 5, kFace, 0.1f, 0.035f, 0.045f, -7.0f);
             Centre(b, kFace, 0.26f, 0.14f);
         }},
        {"rim-sixspoke",
         [](MeshBuilder& b) {
             Spokes(b, 6, kFace, 0.08f, 0.07f, 0.05f);
             Centre(b, kFace, 0.26f, 0.14f);
         }},
        {"rim-twinspoke",
         [](MeshBuilder& b) {
             // The start and the sweep have the same sign, so the spokes of a pair never cross:
             // one runs from 6 to 9 degrees, its partner from -6 to -9.
             Spokes(b, 5, kFace, 0.11f, 0.03f, 0.045f, 3.0f, 6.0f);
             Spokes(b, 5, kFace, 0.11f, 0.03f, 0.045f, -3.0f, -6.0f);
             Centre(b, kFace, 0.26f, 0.14f);
         }},
        {"rim-monoblock",
         [](MeshBuilder& b) {
             Spokes(b, 5, kFace, 0.1f, 0.15f, 0.07f);
             Centre(b, kFace, 0.34f, 0.16f);
         }},
        {"rim-starspoke",
         [](MeshBuilder& b) {
             for (int i = 0; i < 5; ++i) {
                 const float a = 72.0f * static_cast<float>(i);
                 for (const float side : {-18.0f, 18.0f}) {
                     // The two bars start 36 degrees apart at the plate and meet at one point on
                     // the barrel, forming a star's tapering arm. It is the reverse of the split
                     // spoke, which parts toward the barrel.
                     Bar(b, OnWheel(kFace, 0.1f, a + side),
                         OnWheel(kFace, kBarrelRadius - 0.005f, a), 0.04f, 0.045f);
                 }
             }
             Centre(b, kFace, 0.24f, 0.14f);
         }},
        {"rim-wirespoke",
         [](MeshBuilder& b) {
             for (int i = 0; i < 36; ++i) {
                 // Even and odd wires lean opposite ways in two layers, at x = -0.12 and x =
                 // -0.09. The layers are 0.03 apart and a wire is 0.01 thick, so wires pass each
                 // other without touching.
                 Spoke(b, kFace + (i % 2 == 0 ? -0.01f : 0.02f), 0.07f,
                       10.0f * static_cast<float>(i), i % 2 == 0 ? 40.0f : -40.0f, 0.008f, 0.01f);
             }
             Centre(b, kFace, 0.16f, 0.18f);
             // The knock-off spinner's two wings.
             Bar(b, OnWheel(kFace - 0.04f, 0.16f, 90.0f), OnWheel(kFace - 0.04f, 0.16f, 270.0f),
                 0.04f, 0.02f);
         }},
        {"rim-beadlock",
         [](MeshBuilder& b) {
             Spokes(b, 8, kFace, 0.09f, 0.05f, 0.05f);
             Ring(b, -kHalfWidth, -kHalfWidth + 0.02f, 0.34f, kRimRadius);
             for (int i = 0; i < 16; ++i) {
                 Put(b, MeshKind::Cylinder,
                     OnWheel(-kHalfWidth + 0.005f, 0.37f, 22.5f * static_cast<float>(i)),
                     {0.01f, 0.022f, 0.022f});
             }
             Centre(b, kFace, 0.28f, 0.16f);
         }},
        {"rim-aerodisc",
         [](MeshBuilder& b) {
             Put(b, MeshKind::Cylinder, {kFace - 0.03f, 0.0f, 0.0f}, {0.02f, 0.74f, 0.74f});
             // A shallow dome over the disc. It reaches x = -0.175, level with the rim's outer
             // edge, so the wheel gets no wider.
             Put(b, MeshKind::Sphere, {kFace - 0.04f, 0.0f, 0.0f}, {0.05f, 0.42f, 0.42f});
             Centre(b, kFace - 0.02f, 0.1f, 0.1f);
         }},
    };
    return rims;
}

// Only the builders are kept here, not their meshes: each lookup by BuildCarModel runs the builder
// again. The tyre values follow the field order of TyreShape, and fields left off the end keep
// their defaults.
const std::vector<std::pair<std::string_view, std::function<MeshData()>>>& WheelModels() {
    static const std::vector<std::pair<std::string_view, std::function<MeshData()>>> models = {
        // Traffic's tyre: a plain carcass of few facets, since dozens of them are in view at
        // once and each is seen small.
        {"tyre-plain",
         [] {
             // With 18 facets and bevelled shoulders this comes to 144 quads, against 840 for the
             // touring tyre with its two grooves, 40 facets and four-step shoulders.
             return TyreModel({0.314f, 0.06f, {}, 0.0f, 0.5f, 18, 1}, false);
         }},
        {"tyre-touring",
         [] {
             return TyreModel({0.314f, 0.07f, {-0.05f, 0.05f}, 0.025f}, false);
         }},
        {"tyre-sport",
         [] {
             return TyreModel({0.34f, 0.035f, {0.0f}, 0.03f}, false);
         }},
        {"tyre-lowprofile",
         [] {
             return TyreModel({0.4f, 0.02f, {-0.07f, 0.07f}, 0.012f}, false);
         }},
        {"tyre-allterrain",
         [] {
             // The carcass stops at 0.47 so that the tread blocks bring the wheel to the same
             // outer radius of 0.5 as the other tyres.
             return TyreModel({0.314f, 0.05f, {}, 0.0f, 0.47f}, true);
         }},
        {"tyre-semislick",
         [] {
             return TyreModel({0.362f, 0.025f, {}, 0.0f}, false);
         }},
        {"wheel-hub",
         [] {
             MeshBuilder b;
             Put(b, MeshKind::Cylinder, Vector3::Zero, {0.12f, 0.3f, 0.3f});
             for (int i = 0; i < 5; ++i) {
                 // Five studs 72 degrees apart. The hub's face is at x = -0.06 and the studs reach
                 // -0.095, so 0.035 of each shows while the rest is sunk in the hub.
                 Put(b, MeshKind::Cylinder, OnWheel(-0.07f, 0.09f, 72.0f * static_cast<float>(i)),
                     {0.05f, 0.035f, 0.035f});
             }
             b.EndSubMesh();
             return b.Take();
         }},
        {"brake-disc",
         [] {
             MeshBuilder b;
             // The disc's radius is 0.31, so the calliper's box, from 0.2 to 0.33 in y, bridges
             // its rim on both sides.
             Put(b, MeshKind::Cylinder, Vector3::Zero, {0.03f, 0.62f, 0.62f});
             // The calliper over the top of the disc, astride it.
             Span(b, MeshKind::RoundedBox, {-0.05f, 0.2f, -0.12f}, {0.05f, 0.33f, 0.12f});
             b.EndSubMesh();
             return b.Take();
         }},
    };
    return models;
}

// ---- Cockpit ----------------------------------------------------------------------------------

constexpr std::string_view kDialFace = "dial-face";

// A triangle seen from -z (the driver's side of a dial), whichever way its corners run.
void TowardDriver(MeshBuilder& b, const Vector3& p, Vector3 q, Vector3 r) {
    const Vector3 n{0.0f, 0.0f, -1.0f};
    // A positive z would make the triangle face away from the driver, so two corners are swapped.
    // `q` and `r` are taken by value for this. Callers can then list corners in either order.
    if (Vector3::Cross(q - p, r - p).z > 0.0f) {
        std::swap(q, r);
    }
    b.Triangle(b.Vertex(p, n), b.Vertex(q, n), b.Vertex(r, n));
}

// A dial's face in the xy plane, 1 across, facing -z: 0 the face, 1 eleven marks over the
// 270 degrees a needle sweeps (from lower left round the top to lower right), every other one
// longer, a hair in front of it.
MeshData DialFace() {
    MeshBuilder b;
    constexpr int kSegments = 32;
    const auto rim = [](float angle, float radius, float z) {
        return Vector3{radius * std::cos(angle), radius * std::sin(angle), z};
    };
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * engine::Mathf::Pi * static_cast<float>(i) / kSegments;
        const float next = 2.0f * engine::Mathf::Pi * static_cast<float>(i + 1) / kSegments;
        // A fan of 32 triangles from the centre. The last one's far corner is at a full turn,
        // which lands back on the first corner.
        TowardDriver(b, Vector3::Zero, rim(a, 0.5f, 0.0f), rim(next, 0.5f, 0.0f));
    }
    b.EndSubMesh();
    constexpr int kMarks = 11;
    for (int i = 0; i < kMarks; ++i) {
        // Clockwise from straight up, as the driver sees it.
        const float clockwise =
            (-135.0f + 270.0f * static_cast<float>(i) / (kMarks - 1)) * engine::Mathf::Deg2Rad;
        const Vector3 out{std::sin(clockwise), std::cos(clockwise), 0.0f};
        const Vector3 side{out.y, -out.x, 0.0f};
        // Even marks are the long ones, from 0.33 to 0.46, so both ends and the top get one; odd
        // marks start at 0.39.
        const float inner = i % 2 == 0 ? 0.33f : 0.39f;
        const float half = i % 2 == 0 ? 0.018f : 0.012f;
        // Shifts the marks toward the driver. In the plane of the face they would fight with it
        // for the same depth and flicker.
        const Vector3 front{0.0f, 0.0f, -0.004f};
        const Vector3 a = out * inner - side * half + front;
        const Vector3 c = out * 0.46f + side * half + front;
        // The two triangles share the diagonal from `a` to `c` and together make the mark's
        // rectangle.
        TowardDriver(b, a, out * 0.46f - side * half + front, c);
        TowardDriver(b, a, c, out * inner + side * half + front);
    }
    b.EndSubMesh();
    return b.Take();
}

// Sub-mesh 0 is the face and sub-mesh 1 the barrel with its lip, so the two can take different
// materials. Changing the order of these calls would swap them.
MeshData RimMesh(const RimModel& rim) {
    MeshBuilder b;
    rim.face(b);
    b.EndSubMesh();
    Barrel(b, rim.lipInner);
    b.EndSubMesh();
    return b.Take();
}

// ---- Body parts --------------------------------------------------------------------------------

// Each fills the unit cube: x across the car, y up, z toward the front.
using PartBuilder = std::function<void(MeshBuilder&)>;

constexpr MeshKind kRound = MeshKind::RoundedBox;
constexpr MeshKind kBox = MeshKind::Box;

// Parts that sit at the front (+z) or the back (-z) share shapes: `f` is +1 or -1.
void BumperBody(MeshBuilder& b, float f, float top, float depth) {
    Span(b, kRound, {-0.5f, -0.3f, f > 0.0f ? 0.5f - depth : -0.5f},
         {0.5f, top, f > 0.0f ? 0.5f : -0.5f + depth});
}

// Fins across a bumper's lower edge, standing toward `f`.
void Fins(MeshBuilder& b, float f, int count, float width, float height) {
    for (int i = 0; i < count; ++i) {
        // The fins sit at the middles of equal slots across 0.8 of the width, so they are
        // symmetric about the centre line: two are at -0.2 and 0.2, five at -0.32, -0.16, 0, 0.16
        // and 0.32.
        const float x = -0.4f + 0.8f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        Span(b, kBox, {x - 0.5f * width, -0.5f, f > 0.0f ? 0.0f : -0.5f},
             {x + 0.5f * width, -0.5f + height, f > 0.0f ? 0.5f : 0.0f});
    }
}

// Each builder leaves its sub-mesh open; BuildCarModel closes it, so a part has exactly one. Sizes
// are fractions of the cube, and scaling a part to an uneven box stretches round shapes along with
// everything else.
const std::vector<std::pair<std::string_view, PartBuilder>>& Parts() {
    static const std::vector<std::pair<std::string_view, PartBuilder>> parts = {
        // Front bumpers.
        {"front-bumper-stock", [](MeshBuilder& b) { BumperBody(b, 1.0f, 0.5f, 1.0f); }},
        {"front-bumper-lip",
         [](MeshBuilder& b) {
             BumperBody(b, 1.0f, 0.5f, 0.8f);
             Span(b, kBox, {-0.48f, -0.5f, -0.1f}, {0.48f, -0.36f, 0.5f});
         }},
        {"front-bumper-splitter",
         [](MeshBuilder& b) {
             BumperBody(b, 1.0f, 0.5f, 0.6f);
             Span(b, kBox, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.42f, 0.5f});
             // The fins rise from -0.5 to -0.3, so they bridge the gap between the splitter and
             // the underside of the bumper.
             Fins(b, 1.0f, 2, 0.03f, 0.2f);
         }},
        {"front-bumper-aggressive",
         [](MeshBuilder& b) {
             BumperBody(b, 1.0f, 0.5f, 0.7f);
             // Canards at the corners, tilted up toward the middle.
             Pair(b, kBox, {0.38f, 0.0f, 0.35f}, {0.2f, 0.08f, 0.3f},
                  Quaternion::Euler(0.0f, 0.0f, 20.0f));
             Span(b, kBox, {-0.3f, -0.5f, 0.2f}, {0.3f, -0.38f, 0.5f});
         }},
        {"front-bumper-rally",
         [](MeshBuilder& b) {
             BumperBody(b, 1.0f, 0.3f, 0.7f);
             Pair(b, MeshKind::Sphere, {0.3f, 0.2f, 0.3f}, {0.22f, 0.5f, 0.4f});
         }},
        {"front-bumper-chrome",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.15f, -0.2f}, {0.5f, 0.25f, 0.5f});
             Pair(b, kRound, {0.28f, 0.0f, 0.2f}, {0.08f, 1.0f, 0.6f});
         }},
        // Rear bumpers.
        {"rear-bumper-stock", [](MeshBuilder& b) { BumperBody(b, -1.0f, 0.5f, 1.0f); }},
        {"rear-bumper-diffuser",
         [](MeshBuilder& b) {
             BumperBody(b, -1.0f, 0.5f, 0.8f);
             Fins(b, -1.0f, 5, 0.03f, 0.45f);
         }},
        {"rear-bumper-sport",
         [](MeshBuilder& b) {
             BumperBody(b, -1.0f, 0.5f, 0.8f);
             Span(b, kBox, {-0.45f, -0.5f, -0.5f}, {0.45f, -0.36f, 0.2f});
             Pair(b, kBox, {0.38f, 0.1f, -0.45f}, {0.12f, 0.25f, 0.1f});
         }},
        {"rear-bumper-towbar",
         [](MeshBuilder& b) {
             BumperBody(b, -1.0f, 0.5f, 0.6f);
             Span(b, kBox, {-0.04f, -0.3f, -0.5f}, {0.04f, -0.05f, 0.1f});
             Put(b, MeshKind::Sphere, {0.0f, 0.1f, -0.42f}, {0.1f, 0.4f, 0.16f});
         }},
        {"rear-bumper-track",
         [](MeshBuilder& b) {
             BumperBody(b, -1.0f, 0.5f, 0.5f);
             Fins(b, -1.0f, 7, 0.025f, 0.6f);
             Span(b, kBox, {-0.08f, 0.0f, -0.5f}, {0.08f, 0.3f, -0.4f});
         }},
        // Spoilers.
        {"spoiler-stock",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.0f, 0.5f});
         }},
        {"spoiler-ducktail",
         [](MeshBuilder& b) {
             // The slab is 0.9 long because the tilt adds to its reach: turned by 20 degrees it
             // extends to about 0.47 in z. At a length of 1.0 it would reach 0.52 and leave the
             // cube.
             Put(b, kRound, {0.0f, 0.0f, 0.0f}, {1.0f, 0.3f, 0.9f},
                 Quaternion::Euler(-20.0f, 0.0f, 0.0f));
         }},
        {"spoiler-wing",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.48f, 0.3f, -0.5f}, {0.48f, 0.5f, 0.5f});
             // The struts run from the bottom of the cube to y = 0.3, exactly the underside of the
             // wing.
             Pair(b, kBox, {0.3f, -0.1f, 0.0f}, {0.04f, 0.8f, 0.4f});
         }},
        {"spoiler-gtwing",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, 0.32f, -0.5f}, {0.5f, 0.48f, 0.5f});
             Pair(b, kBox, {0.49f, 0.3f, 0.0f}, {0.02f, 0.4f, 1.0f}); // end plates
             Pair(b, kBox, {0.2f, -0.1f, 0.1f}, {0.05f, 0.8f, 0.3f});
         }},
        {"spoiler-swanneck",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.46f, 0.15f, -0.5f}, {0.46f, 0.3f, 0.5f});
             // The struts hold the wing from above, curving over its leading edge.
             Pair(b, kBox, {0.25f, 0.4f, 0.3f}, {0.04f, 0.2f, 0.3f});
             // The uprights end at 0.4, inside the arms above (0.3 to 0.5), and the arms'
             // undersides rest on the wing's top at 0.3.
             Pair(b, kBox, {0.25f, -0.05f, 0.45f}, {0.04f, 0.9f, 0.1f});
         }},
        {"spoiler-whale",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
             Span(b, kRound, {-0.45f, 0.2f, -0.5f}, {0.45f, 0.5f, -0.2f});
         }},
        // Hoods.
        {"hood-stock",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.2f, 0.5f});
         }},
        {"hood-vented",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.1f, 0.5f});
             for (int i = 0; i < 4; ++i) {
                 const float z = -0.1f + 0.12f * static_cast<float>(i);
                 // The slats run from y = -0.1 to 0.5 and so are sunk into the hood, whose top is
                 // at 0.1. Their centres are 0.12 apart and each is 0.05 deep, which leaves gaps
                 // of 0.07.
                 Pair(b, kBox, {0.22f, 0.2f, z}, {0.25f, 0.6f, 0.05f});
             }
         }},
        {"hood-carbon",
         [](MeshBuilder& b) {
             Span(b, kBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.0f, 0.5f});
             Span(b, kRound, {-0.1f, -0.2f, -0.5f}, {0.1f, 0.5f, 0.5f});
         }},
        {"hood-scoop",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.1f, 0.5f});
             Span(b, kRound, {-0.18f, -0.2f, -0.1f}, {0.18f, 0.5f, 0.35f});
         }},
        {"hood-pins",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.1f, 0.5f});
             // The turn stands the cylinder up, its length of 0.4 now running from y = 0.1, the
             // hood's top, to 0.5.
             Pair(b, MeshKind::Cylinder, {0.35f, 0.3f, 0.4f}, {0.4f, 0.06f, 0.08f},
                  Quaternion::Euler(0.0f, 0.0f, 90.0f));
         }},
        // Side skirts: a strip along each side of the car.
        {"skirts-stock",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.455f, 0.0f, 0.0f}, {0.09f, 1.0f, 1.0f});
         }},
        {"skirts-slim",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.47f, -0.2f, 0.0f}, {0.06f, 0.6f, 0.96f});
         }},
        {"skirts-wide",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.44f, 0.0f, 0.0f}, {0.12f, 1.0f, 1.0f});
             Pair(b, kBox, {0.46f, -0.4f, 0.0f}, {0.08f, 0.2f, 0.9f});
         }},
        {"skirts-step",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.46f, 0.1f, 0.0f}, {0.08f, 0.8f, 1.0f});
             Pair(b, kBox, {0.45f, -0.42f, 0.0f}, {0.1f, 0.16f, 0.7f});
         }},
        // Exhausts: pipes pointing back (-z).
        {"exhaust-stock",
         [](MeshBuilder& b) {
             // The turn about y points the pipe's length along z. Its section is 0.35 wide and 0.7
             // high, which comes out round in a box twice as wide as it is high.
             Put(b, MeshKind::Cylinder, {0.0f, 0.0f, 0.0f}, {1.0f, 0.7f, 0.35f},
                 Quaternion::Euler(0.0f, 90.0f, 0.0f));
         }},
        {"exhaust-twin",
         [](MeshBuilder& b) {
             Pair(b, MeshKind::Cylinder, {0.25f, 0.0f, 0.0f}, {1.0f, 0.7f, 0.35f},
                  Quaternion::Euler(0.0f, 90.0f, 0.0f));
         }},
        {"exhaust-quad",
         [](MeshBuilder& b) {
             for (const float x : {0.12f, 0.38f}) {
                 // Pipes 0.22 wide at 0.12 and 0.38 fill 0.01 to 0.23 and 0.27 to 0.49, so the
                 // four stay clear of each other and inside the cube.
                 Pair(b, MeshKind::Cylinder, {x, 0.0f, 0.0f}, {1.0f, 0.6f, 0.22f},
                      Quaternion::Euler(0.0f, 90.0f, 0.0f));
             }
         }},
        {"exhaust-sidepipe",
         [](MeshBuilder& b) {
             // Put rather than Pair, so the pipe and its housing are on the +x side only.
             Put(b, MeshKind::Cylinder, {0.3f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.4f},
                 Quaternion::Euler(0.0f, 90.0f, 0.0f));
             Span(b, kBox, {0.1f, -0.3f, -0.2f}, {0.5f, 0.3f, 0.2f});
         }},
        {"exhaust-titanium",
         [](MeshBuilder& b) {
             Pair(b, MeshKind::Cylinder, {0.25f, 0.0f, 0.2f}, {0.6f, 0.6f, 0.3f},
                  Quaternion::Euler(0.0f, 90.0f, 0.0f));
             // The wider tips run from z = -0.5 to -0.1, where the thinner pipes begin.
             Pair(b, MeshKind::Cylinder, {0.25f, 0.0f, -0.3f}, {0.4f, 1.0f, 0.48f},
                  Quaternion::Euler(0.0f, 90.0f, 0.0f));
         }},
        // Mirrors: a housing at each side.
        {"mirrors-stock",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.42f, 0.0f, 0.0f}, {0.16f, 1.0f, 1.0f});
         }},
        {"mirrors-aero",
         [](MeshBuilder& b) {
             Pair(b, MeshKind::Sphere, {0.42f, 0.1f, -0.1f}, {0.16f, 0.8f, 0.8f});
             Pair(b, kBox, {0.37f, -0.3f, 0.2f}, {0.1f, 0.2f, 0.3f});
         }},
        {"mirrors-chrome",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.43f, 0.0f, 0.0f}, {0.14f, 1.0f, 0.8f});
             Pair(b, MeshKind::Cylinder, {0.36f, -0.2f, 0.0f}, {0.1f, 0.3f, 0.3f});
         }},
        {"mirrors-racing",
         [](MeshBuilder& b) {
             Pair(b, MeshKind::Sphere, {0.46f, 0.2f, 0.0f}, {0.08f, 0.6f, 0.6f});
             Pair(b, kBox, {0.4f, -0.2f, 0.0f}, {0.1f, 0.2f, 0.2f});
         }},
        // Roofs.
        {"roof-stock",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.0f, 0.5f});
         }},
        {"roof-rack",
         [](MeshBuilder& b) {
             Pair(b, kBox, {0.42f, 0.0f, 0.0f}, {0.06f, 1.0f, 1.0f});
             for (int i = 0; i < 4; ++i) {
                 Span(b, kBox, {-0.45f, 0.2f, -0.4f + 0.26f * static_cast<float>(i)},
                      {0.45f, 0.5f, -0.34f + 0.26f * static_cast<float>(i)});
             }
         }},
        {"roof-scoop",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.1f, 0.5f});
             Span(b, kRound, {-0.15f, -0.3f, 0.0f}, {0.15f, 0.5f, 0.45f});
         }},
        {"roof-visor",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.1f, 0.3f});
             // The tilted visor's front edge comes to about z = 0.498. More depth or a steeper
             // change of its centre would push it out of the cube.
             Put(b, kBox, {0.0f, 0.0f, 0.33f}, {1.0f, 0.15f, 0.3f},
                 Quaternion::Euler(25.0f, 0.0f, 0.0f));
         }},
        {"roof-carbon",
         [](MeshBuilder& b) {
             Span(b, kBox, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.2f, 0.5f});
             Pair(b, kBox, {0.2f, 0.0f, 0.0f}, {0.06f, 0.5f, 0.95f});
         }},
        // Grilles: a frame round slats.
        {"grille-stock",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.1f});
             for (int i = 0; i < 4; ++i) {
                 const float y = -0.3f + 0.2f * static_cast<float>(i);
                 // The slats start at z = -0.1, on the front of the backing plate, and stand
                 // forward of it.
                 Span(b, kBox, {-0.42f, y - 0.04f, -0.1f}, {0.42f, y + 0.04f, 0.4f});
             }
         }},
        {"grille-mesh",
         [](MeshBuilder& b) {
             Span(b, kBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.2f});
             for (int i = 0; i < 9; ++i) {
                 const float x = -0.4f + 0.1f * static_cast<float>(i);
                 Span(b, kBox, {x - 0.012f, -0.45f, -0.2f}, {x + 0.012f, 0.45f, 0.4f});
             }
             for (int i = 0; i < 4; ++i) {
                 const float y = -0.33f + 0.22f * static_cast<float>(i);
                 // The cross bars end at z = 0.3 and the uprights at 0.4, so where they cross
                 // their front faces do not share a plane.
                 Span(b, kBox, {-0.45f, y - 0.03f, -0.2f}, {0.45f, y + 0.03f, 0.3f});
             }
         }},
        {"grille-chrome",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.0f});
             for (int i = 0; i < 3; ++i) {
                 const float y = -0.25f + 0.25f * static_cast<float>(i);
                 Span(b, kRound, {-0.46f, y - 0.08f, 0.0f}, {0.46f, y + 0.08f, 0.5f});
             }
         }},
        {"grille-painted",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.3f});
             Span(b, kBox, {-0.3f, -0.05f, 0.3f}, {0.3f, 0.05f, 0.5f});
         }},
        {"grille-gold",
         [](MeshBuilder& b) {
             Span(b, kRound, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.1f});
             for (int i = 0; i < 8; ++i) {
                 const float x = -0.35f + 0.1f * static_cast<float>(i);
                 Span(b, kBox, {x - 0.025f, -0.4f, -0.1f}, {x + 0.025f, 0.4f, 0.5f});
             }
         }},
        // Fenders: arches over the wheels (the box spans the wheelbase, the arches sit at about
        // a third of its length from the middle).
        {"fenders-stock",
         [](MeshBuilder& b) {
             for (const float z : {-0.33f, 0.33f}) {
                 Pair(b, kRound, {0.46f, 0.1f, z}, {0.08f, 0.8f, 0.3f});
             }
         }},
        {"fenders-flares",
         [](MeshBuilder& b) {
             for (const float z : {-0.33f, 0.33f}) {
                 // Each arch is 0.34 long about z = 0.33, so it spans 0.16 to 0.5 and just reaches
                 // the cube's end.
                 Pair(b, kRound, {0.45f, 0.15f, z}, {0.1f, 0.7f, 0.34f});
                 Pair(b, kBox, {0.47f, -0.3f, z}, {0.06f, 0.2f, 0.3f});
             }
         }},
        {"fenders-widebody",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.45f, 0.0f, 0.0f}, {0.1f, 1.0f, 1.0f});
         }},
        {"fenders-riveted",
         [](MeshBuilder& b) {
             for (const float z : {-0.33f, 0.33f}) {
                 Pair(b, kBox, {0.45f, 0.1f, z}, {0.1f, 0.8f, 0.34f});
                 for (int i = 0; i < 4; ++i) {
                     const float dz = -0.12f + 0.08f * static_cast<float>(i);
                     Pair(b, MeshKind::Sphere, {0.49f, 0.4f, z + dz}, {0.02f, 0.08f, 0.03f});
                 }
             }
         }},
        // Lights: a lamp unit at each side of the front.
        {"lights-stock",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.36f, 0.0f, 0.0f}, {0.28f, 1.0f, 1.0f});
         }},
        {"lights-smoked",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.32f, -0.1f, 0.0f}, {0.36f, 0.6f, 1.0f});
         }},
        {"lights-projector",
         [](MeshBuilder& b) {
             Pair(b, kRound, {0.36f, 0.0f, -0.2f}, {0.28f, 1.0f, 0.6f});
             for (const float x : {0.28f, 0.42f}) {
                 // The spheres begin inside the housing, which ends at z = 0.1, and bulge out to
                 // 0.5.
                 Pair(b, MeshKind::Sphere, {x, 0.0f, 0.2f}, {0.1f, 0.8f, 0.6f});
             }
         }},
        {"lights-rallypods",
         [](MeshBuilder& b) {
             for (const float x : {0.12f, 0.38f}) {
                 Pair(b, MeshKind::Cylinder, {x, 0.0f, 0.0f}, {0.3f, 0.9f, 0.22f},
                      Quaternion::Euler(0.0f, 90.0f, 0.0f));
             }
         }},
    };
    return parts;
}

} // namespace

// Builds a fresh mesh on every call, so a caller that needs a model often should keep the result.
// An unknown name gives an empty optional, as does one that ends in a slash, since no table has an
// empty name.
std::optional<MeshData> BuildCarModel(std::string_view name) {
    // The body parser is asked first because it needs the name as given; the step below cuts off
    // everything up to the last slash.
    if (const std::optional<content::cars::BodyKey> body = content::cars::ParseBodyMeshName(name)) {
        return BuildCarBody(*body);
    }
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name = name.substr(slash + 1);
    }
    if (name == kDialFace) {
        return DialFace();
    }
    for (const RimModel& rim : Rims()) {
        if (rim.name == name) {
            return RimMesh(rim);
        }
    }
    for (const auto& [modelName, build] : WheelModels()) {
        if (modelName == name) {
            return build();
        }
    }
    for (const auto& [partName, build] : Parts()) {
        if (partName == name) {
            // The table's builders only add shapes, so the sub-mesh is closed here for all of
            // them.
            MeshBuilder b;
            build(b);
            b.EndSubMesh();
            return b.Take();
        }
    }
    return std::nullopt;
}

// Lists the dial, then the rims, the other wheel models and the body parts, straight from the
// tables BuildCarModel searches, so a new entry shows up in both. Car bodies are not listed, as
// their names are parsed rather than looked up. The views point at string literals and stay valid
// after the vector is gone.
std::vector<std::string_view> CarModelNames() {
    std::vector<std::string_view> names{kDialFace};
    for (const RimModel& rim : Rims()) {
        names.push_back(rim.name);
    }
    for (const auto& entry : WheelModels()) {
        names.push_back(entry.first);
    }
    for (const auto& entry : Parts()) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace render
