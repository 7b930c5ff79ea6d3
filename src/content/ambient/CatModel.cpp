/*
 * Builds a cat as a tree of joints with drawn pieces hung from them. Torso, head, ears, legs and
 * tail are lofts, skins stretched over a row of elliptical sections and sometimes turned or
 * flattened afterwards; the remaining pieces are scaled spheres. BuildCatModel registers the lofts
 * by name, makes the materials, then creates joints from parent to child, each taking its pose
 * from the rest table. Scale is set on the drawn pieces and not on the joints, so it doesn't
 * distort what hangs further down.
 */
#include "content/ambient/CatModel.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content::ambient {

namespace {

using engine::Vector3;
using MaterialRef = std::shared_ptr<engine::Material>;

// One cross-section of a lofted shape: an ellipse across z at `z`, its centre raised by `y`.
struct Section {
    float z;
    float halfWidth;
    float halfHeight;
    float y = 0.0f;
};

// Points in each ring. Every ring has the same number, so point i of ring r is vertex r * 14 + i.
constexpr int kAround = 14;

// A closed, smooth solid through the sections (front to back along z); a section of zero size
// closes an end to a point.
engine::MeshGeometry Loft(const std::vector<Section>& sections) {
    // Nine sections, as in the torso, give 126 vertices and 8 * 28 = 224 triangles. No cap is
    // added, so an end whose section isn't zero-sized stays open.
    engine::MeshGeometry mesh;
    for (const Section& s : sections) {
        // Point 0 is the top of the ellipse and the points go round towards +x. The first point
        // isn't repeated at the end, so shading runs smoothly over the seam.
        for (int i = 0; i < kAround; ++i) {
            const float a = 2.0f * engine::Mathf::Pi * static_cast<float>(i) / kAround;
            mesh.positions.push_back(
                {s.halfWidth * std::sin(a), s.y + s.halfHeight * std::cos(a), s.z});
        }
    }
    mesh.normals.assign(mesh.positions.size(), Vector3{});
    // Wraps round the ring: in ring 2, point 14 is point 0 again, vertex 28.
    auto index = [](std::size_t ring, int i) {
        return static_cast<std::uint32_t>(ring * kAround +
                                          static_cast<std::size_t>((i + kAround) % kAround));
    };
    // Adds one triangle, turning it outward if needed. Because each triangle is tested, sections
    // may be listed with z rising, as in the torso, or falling, as in the tail. At a pointed end
    // half the triangles have no area; they add nothing to the normals.
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& axis) {
        const Vector3& pa = mesh.positions[a];
        const Vector3 face = Vector3::Cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
        // Faces point away from the shape's axis.
        if (Vector3::Dot(face, (pa + mesh.positions[b] + mesh.positions[c]) / 3.0f - axis) < 0.0f) {
            std::swap(b, c);
        }
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
        // Worked out again because b and c may have been swapped. It is left unnormalised, so
        // larger triangles weigh more in the shared vertex normals.
        const Vector3 n = Vector3::Cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
        for (std::uint32_t v : {a, b, c}) {
            mesh.normals[v] += n;
        }
    };
    for (std::size_t r = 0; r + 1 < sections.size(); ++r) {
        const Section& s0 = sections[r];
        const Section& s1 = sections[r + 1];
        // Midpoint between the two section centres, the inside point that outward is measured
        // from.
        const Vector3 axis{0.0f, 0.5f * (s0.y + s1.y), 0.5f * (s0.z + s1.z)};
        for (int i = 0; i < kAround; ++i) {
            triangle(index(r, i), index(r, i + 1), index(r + 1, i), axis);
            triangle(index(r, i + 1), index(r + 1, i + 1), index(r + 1, i), axis);
        }
    }
    for (Vector3& n : mesh.normals) {
        const float m = n.Magnitude();
        // A vertex that no triangle with area touches has a zero sum, which can't be normalised.
        n = m > 0.0f ? n / m : Vector3::Up;
    }
    return mesh;
}

// A tapered limb hanging down from its top: the loft turned so that z runs down -y.
engine::MeshGeometry Limb(float length, float top, float bottom) {
    // The length must exceed about 0.036, or the middle section at 0.55 of it falls before the one
    // at 0.02 and the skin folds back. The ear's 0.05 puts it at 0.0275.
    engine::MeshGeometry mesh =
        Loft({{0.0f, 0.0f, 0.0f},
              {0.004f, top * 0.8f, top * 0.8f},
              {0.02f, top, top},
              {length * 0.55f, 0.5f * (top + bottom), 0.5f * (top + bottom)},
              {length, bottom, bottom},
              {length + 0.004f, 0.0f, 0.0f}});
    // This is a pure rotation, so the winding from Loft stays valid; the normals take the same
    // turn.
    for (Vector3& p : mesh.positions) {
        p = {p.x, -p.z, p.y};
    }
    for (Vector3& n : mesh.normals) {
        n = {n.x, -n.z, n.y};
    }
    return mesh;
}

// Reaches a little past the head joint at z 0.2 and the tail joint at z -0.2, so both joins are
// hidden inside the torso.
engine::MeshGeometry Body() {
    // Shoulders, a dip behind them, round haunches; the chest hangs a little lower.
    return Loft({{-0.215f, 0.0f, 0.0f, 0.01f},
                 {-0.205f, 0.045f, 0.05f, 0.01f},
                 {-0.17f, 0.07f, 0.075f, 0.005f},
                 {-0.10f, 0.075f, 0.08f, 0.0f},
                 {-0.02f, 0.068f, 0.074f, -0.004f},
                 {0.07f, 0.07f, 0.08f, -0.008f},
                 {0.15f, 0.068f, 0.084f, -0.006f},
                 {0.20f, 0.05f, 0.065f, 0.01f},
                 {0.225f, 0.0f, 0.0f, 0.02f}});
}

engine::MeshGeometry Head() {
    // From the back of the skull to the tip of the nose, a touch wider than tall.
    return Loft({{-0.055f, 0.0f, 0.0f, 0.03f},
                 {-0.045f, 0.045f, 0.04f, 0.03f},
                 {-0.015f, 0.062f, 0.055f, 0.03f},
                 {0.02f, 0.06f, 0.05f, 0.028f},
                 {0.05f, 0.042f, 0.036f, 0.018f},
                 {0.075f, 0.028f, 0.024f, 0.012f},
                 {0.085f, 0.0f, 0.0f, 0.012f}});
}

engine::MeshGeometry Ear() {
    // A flattened cone standing up from its base (the limb mirrored, which turns its faces
    // inside out: wind them back).
    engine::MeshGeometry ear = Limb(0.05f, 0.024f, 0.002f);
    for (Vector3& p : ear.positions) {
        p = {p.x, -p.y, p.z * 0.45f};
    }
    // Normals scale by the inverse of the flattening, so z is divided by 0.45 where positions were
    // multiplied, then brought back to unit length.
    for (Vector3& n : ear.normals) {
        n = Vector3{n.x, -n.y, n.z / 0.45f}.Normalized();
    }
    for (std::size_t i = 0; i < ear.indices.size(); i += 3) {
        std::swap(ear.indices[i + 1], ear.indices[i + 2]);
    }
    return ear;
}

// Radii run on from piece to piece: 0.022 to 0.017, 0.017 to 0.012, 0.012 to 0.007.
engine::MeshGeometry TailPiece(int piece) {
    // Tail pieces run back along -z from their joint.
    const float from = 0.022f - 0.005f * static_cast<float>(piece);
    const float to = from - 0.005f;
    // The next joint sits at z -0.11. This piece runs 0.015 past it and the next starts 0.012
    // before it, so they overlap when the tail bends. Only the last piece closes to a point; the
    // others end open inside their neighbour.
    return Loft({{0.012f, 0.0f, 0.0f},
                 {0.01f, from, from},
                 {-0.05f, 0.5f * (from + to), 0.5f * (from + to)},
                 {-0.11f, to, to},
                 {-0.125f, piece == 2 ? 0.0f : to * 0.6f, piece == 2 ? 0.0f : to * 0.6f}});
}

// Built when first drawn: a headless run never builds them.
void RegisterMeshes(engine::MeshRegistry& meshes) {
    meshes.Register("CatBody", Body);
    meshes.Register("CatHead", Head);
    meshes.Register("CatEar", Ear);
    for (int piece = 0; piece < 3; ++piece) {
        // Captures the number by value, since the mesh may be built long after the loop has ended.
        meshes.Register("CatTail" + std::to_string(piece + 1),
                        [piece] { return TailPiece(piece); });
    }
    meshes.Register("CatLegFront", [] { return Limb(0.15f, 0.024f, 0.017f); });
    meshes.Register("CatLegBack", [] { return Limb(0.15f, 0.034f, 0.017f); });
}

// Also used for the eyes, pupils and nose, whose lower roughness makes them glossier than the
// coat.
MaterialRef Fur(std::string name, const engine::Color& color, float roughness) {
    auto material = std::make_shared<engine::Material>(std::move(name));
    material->SetColor(color);
    material->SetSurface({0.0f, roughness, 0.0f});
    return material;
}

engine::GameObject* Drawn(engine::Engine& engine, engine::Transform& parent, std::string name,
                          std::string mesh, MaterialRef material, const Vector3& at,
                          const Vector3& scale = Vector3::One, const Vector3& euler = {}) {
    engine::GameObject* object = engine.CreateObject(std::move(name), &parent);
    object->transform().SetLocalPosition(at);
    object->transform().SetLocalEulerAngles(euler);
    object->transform().SetLocalScale(scale);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetSharedMaterial(std::move(material));
    return object;
}

// A joint: an undrawn object the animator turns, which its drawn pieces hang from.
engine::Transform& Joint(engine::Engine& engine, engine::Transform& parent, CatPart part) {
    // The table is indexed by the part's value. The caller must pass the parent that the path
    // names, as it isn't looked up here.
    const CatPartRest& rest = CatRest()[static_cast<std::size_t>(part)];
    const std::string_view path = rest.path;
    // The object is named after the last step of its path: "Body/Tail1/Tail2" gives "Tail2", while
    // "Body" has no slash and is used whole.
    const std::size_t slash = path.rfind('/');
    engine::GameObject* joint = engine.CreateObject(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), &parent);
    joint->transform().SetLocalPosition(rest.position);
    joint->transform().SetLocalEulerAngles(rest.euler);
    return joint->transform();
}

} // namespace

// Entries must stay in CatPart order. Positions and angles are relative to the parent joint, so
// the tail's turns about x add up: 45, then 65, then 40 degrees.
const std::array<CatPartRest, kCatParts>& CatRest() {
    static const std::array<CatPartRest, kCatParts> rest = {{
        {"Body", {0.0f, 0.19f, 0.0f}, {}},
        {"Body/Head", {0.0f, 0.06f, 0.2f}, {-5.0f, 0.0f, 0.0f}},
        {"Body/Tail1", {0.0f, 0.035f, -0.2f}, {45.0f, 0.0f, 0.0f}},
        {"Body/Tail1/Tail2", {0.0f, 0.0f, -0.11f}, {20.0f, 0.0f, 0.0f}},
        {"Body/Tail1/Tail2/Tail3", {0.0f, 0.0f, -0.11f}, {-25.0f, 0.0f, 0.0f}},
        {"Body/LegFL", {-0.042f, -0.025f, 0.14f}, {}},
        {"Body/LegFR", {0.042f, -0.025f, 0.14f}, {}},
        {"Body/LegBL", {-0.045f, -0.02f, -0.14f}, {}},
        {"Body/LegBR", {0.045f, -0.02f, -0.14f}, {}},
    }};
    return rest;
}

void BuildCatModel(engine::Engine& engine, engine::Transform& root, const CatLook& look) {
    RegisterMeshes(engine.meshes());
    const MaterialRef fur = Fur("Cat Fur", look.fur, 0.85f);
    const MaterialRef pale = Fur("Cat Pale Fur", look.pale, 0.85f);
    const MaterialRef eye = Fur("Cat Eye", look.eyes, 0.15f);
    const MaterialRef pupil = Fur("Cat Pupil", {0.03f, 0.03f, 0.03f}, 0.1f);
    const MaterialRef nose = Fur("Cat Nose", {0.85f, 0.45f, 0.50f}, 0.4f);
    const MaterialRef innerEar = Fur("Cat Inner Ear", {0.90f, 0.62f, 0.60f}, 0.7f);

    engine::Transform& body = Joint(engine, root, CatPart::Body);
    Drawn(engine, body, "Torso", "CatBody", fur, {});
    Drawn(engine, body, "Chest", "sphere", pale, {0.0f, -0.03f, 0.15f}, {0.1f, 0.1f, 0.09f});

    engine::Transform& head = Joint(engine, body, CatPart::Head);
    Drawn(engine, head, "Skull", "CatHead", fur, {});
    Drawn(engine, head, "Muzzle", "sphere", pale, {0.0f, 0.0f, 0.058f}, {0.06f, 0.04f, 0.045f});
    Drawn(engine, head, "Nose", "sphere", nose, {0.0f, 0.022f, 0.085f}, {0.018f, 0.012f, 0.012f});
    // Runs for -1 and 1 only. Multiplying x and the ear's roll by the side mirrors one set of
    // numbers.
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side);
        const char* name = side < 0 ? "L" : "R";
        Drawn(engine, head, std::string("Ear") + name, "CatEar", fur, {0.03f * x, 0.065f, -0.012f},
              Vector3::One, {-8.0f, 0.0f, -18.0f * x});
        // The same ear mesh, smaller and 0.006 further forward, so the lining shows in front of
        // the fur.
        Drawn(engine, head, std::string("InnerEar") + name, "CatEar", innerEar,
              {0.03f * x, 0.066f, -0.006f}, {0.6f, 0.75f, 0.5f}, {-8.0f, 0.0f, -18.0f * x});
        Drawn(engine, head, std::string("Eye") + name, "sphere", eye, {0.027f * x, 0.038f, 0.048f},
              {0.022f, 0.02f, 0.014f});
        // Narrow and tall for a slit, and set forward of the eye's centre so that it isn't buried
        // in it.
        Drawn(engine, head, std::string("Pupil") + name, "sphere", pupil,
              {0.028f * x, 0.038f, 0.054f}, {0.008f, 0.017f, 0.006f});
    }

    engine::Transform& tail1 = Joint(engine, body, CatPart::Tail1);
    Drawn(engine, tail1, "Piece", "CatTail1", fur, {});
    engine::Transform& tail2 = Joint(engine, tail1, CatPart::Tail2);
    Drawn(engine, tail2, "Piece", "CatTail2", fur, {});
    engine::Transform& tail3 = Joint(engine, tail2, CatPart::Tail3);
    Drawn(engine, tail3, "Piece", "CatTail3", fur, {});

    const std::pair<CatPart, bool> legs[] = {{CatPart::LegFrontLeft, true},
                                             {CatPart::LegFrontRight, true},
                                             {CatPart::LegBackLeft, false},
                                             {CatPart::LegBackRight, false}};
    for (const auto& [part, front] : legs) {
        engine::Transform& leg = Joint(engine, body, part);
        Drawn(engine, leg, "Leg", front ? "CatLegFront" : "CatLegBack", fur, {});
        // A front paw's centre rests at 0.19 - 0.025 - 0.158 = 0.007 above the root and a back
        // one's at 0.012. Changing leg length or joint height means moving the paws too.
        Drawn(engine, leg, "Paw", "sphere", pale, {0.0f, -0.158f, 0.01f}, {0.036f, 0.024f, 0.048f});
    }
}

} // namespace content::ambient
