#include "content/driving/TownDetail.h"

#include "content/driving/Shapes.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content::driving {

namespace {

using engine::Vector3;

// Sub-meshes of a block's detail, in material order.
enum Part : std::size_t { kWindows, kPoles, kLamps, kCrossings, kLaneLines, kParts };

constexpr float kStoreyHeight = 3.2f;
constexpr float kWindowHeight = 1.5f;
constexpr float kLightSpacing = 32.0f;
constexpr float kPoleHeight = 6.5f;
// The ring road's lane dividers: dashes and gaps of a fast road.
constexpr float kRingDash = 4.0f;
constexpr float kRingGap = 8.0f;

// Triangles per part, merged into one geometry at the end.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::array<std::vector<std::uint32_t>, kParts> indices;

    // A rectangle centred on `c` facing `n`, spanning `u` and `v` (half extents included);
    // Cross(u, v) must point along `n` so that it faces out.
    void Quad(Part part, const Vector3& c, const Vector3& u, const Vector3& v, const Vector3& n) {
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (const Vector3& p : {c - u - v, c + u - v, c + u + v, c - u + v}) {
            positions.push_back(p);
            normals.push_back(n);
        }
        for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices[part].push_back(first + i);
        }
    }

    // An upright box from `base` (the middle of its bottom) with full size `size`; no bottom.
    void Box(Part part, const Vector3& base, const Vector3& size) {
        const Vector3 h = size * 0.5f;
        const Vector3 c = base + Vector3{0.0f, h.y, 0.0f};
        Quad(part, c + Vector3{0.0f, h.y, 0.0f}, {0.0f, 0.0f, h.z}, {h.x, 0.0f, 0.0f}, Vector3::Up);
        Quad(part, c + Vector3{h.x, 0.0f, 0.0f}, {0.0f, h.y, 0.0f}, {0.0f, 0.0f, h.z},
             Vector3::Right);
        Quad(part, c - Vector3{h.x, 0.0f, 0.0f}, {0.0f, 0.0f, h.z}, {0.0f, h.y, 0.0f},
             Vector3::Left);
        Quad(part, c + Vector3{0.0f, 0.0f, h.z}, {h.x, 0.0f, 0.0f}, {0.0f, h.y, 0.0f},
             Vector3::Forward);
        Quad(part, c - Vector3{0.0f, 0.0f, h.z}, {0.0f, h.y, 0.0f}, {h.x, 0.0f, 0.0f},
             Vector3::Back);
    }

    engine::MeshGeometry Geometry() && {
        engine::MeshGeometry geometry;
        geometry.positions = std::move(positions);
        geometry.normals = std::move(normals);
        for (auto& part : indices) {
            geometry.subMeshCounts.push_back(static_cast<std::uint32_t>(part.size()));
            geometry.indices.insert(geometry.indices.end(), part.begin(), part.end());
        }
        return geometry;
    }
};

// Bands of glass round a building, one a storey, set a hair proud of the walls.
void AddWindows(Builder& b, const BuildingBox& building) {
    const Vector3 h = building.size * 0.5f;
    const float proud = 0.04f;
    const float inset = 1.2f;
    for (float y = 2.4f; y + kWindowHeight + 1.0f < building.size.y; y += kStoreyHeight) {
        const float mid = y + 0.5f * kWindowHeight - h.y;
        const Vector3 c = building.centre + Vector3{0.0f, mid, 0.0f};
        const Vector3 up{0.0f, 0.5f * kWindowHeight, 0.0f};
        const float hx = std::max(h.x - inset, 0.1f);
        const float hz = std::max(h.z - inset, 0.1f);
        b.Quad(kWindows, c + Vector3{h.x + proud, 0.0f, 0.0f}, up, {0.0f, 0.0f, hz},
               Vector3::Right);
        b.Quad(kWindows, c - Vector3{h.x + proud, 0.0f, 0.0f}, {0.0f, 0.0f, hz}, up, Vector3::Left);
        b.Quad(kWindows, c + Vector3{0.0f, 0.0f, h.z + proud}, {hx, 0.0f, 0.0f}, up,
               Vector3::Forward);
        b.Quad(kWindows, c - Vector3{0.0f, 0.0f, h.z + proud}, up, {hx, 0.0f, 0.0f}, Vector3::Back);
    }
}

// Street lights along the four pavements of a block, arms reaching over the street.
void AddStreetLights(Builder& b, const town::Area& block) {
    const float edge = 0.7f;
    const float kerb = town::kKerbHeight;
    const auto light = [&](const Vector3& at, const Vector3& toStreet) {
        b.Box(kPoles, at, {0.16f, kPoleHeight, 0.16f});
        const Vector3 arm = at + toStreet * 0.9f + Vector3{0.0f, kPoleHeight - 0.1f, 0.0f};
        const Vector3 armSize =
            std::fabs(toStreet.x) > 0.5f ? Vector3{1.8f, 0.1f, 0.1f} : Vector3{0.1f, 0.1f, 1.8f};
        b.Box(kPoles, arm, armSize);
        b.Box(kLamps, at + toStreet * 1.7f + Vector3{0.0f, kPoleHeight - 0.28f, 0.0f},
              {0.5f, 0.18f, 0.5f});
    };
    for (float x = block.minX + 12.0f; x < block.maxX - 6.0f; x += kLightSpacing) {
        light({x, kerb, block.minZ + edge}, Vector3::Back);
        light({x, kerb, block.maxZ - edge}, Vector3::Forward);
    }
    for (float z = block.minZ + 12.0f + 0.5f * kLightSpacing; z < block.maxZ - 6.0f;
         z += kLightSpacing) {
        light({block.minX + edge, kerb, z}, Vector3::Left);
        light({block.maxX - edge, kerb, z}, Vector3::Right);
    }
}

// Zebra stripes across the street just before the junction at the block's low corner.
void AddCrossings(Builder& b, float streetX, float streetZ) {
    const float w = town::kStreetHalfWidth;
    const float y = 0.045f;
    const float at = w + 2.5f;
    for (float s = -w + 0.6f; s < w - 0.3f; s += 1.1f) {
        // Across the street running along z (south of the junction), then along x.
        b.Quad(kCrossings, {streetX + s, y, streetZ + at}, {0.0f, 0.0f, 1.5f}, {0.28f, 0.0f, 0.0f},
               Vector3::Up);
        b.Quad(kCrossings, {streetX + at, y, streetZ + s}, {0.0f, 0.0f, 0.28f}, {1.5f, 0.0f, 0.0f},
               Vector3::Up);
    }
}

// Dashes of `dash` metres with gaps of `gap` along x or along z at `line`, from `from` to `to`
// (centred in it, a gap at both ends), as sub-mesh `part` of `b`.
void AddDashes(Builder& b, Part part, bool alongX, float line, float from, float to, float dash,
               float gap) {
    const float y = 0.045f;
    const float half = 0.075f;
    const auto stripe = [&](float a, float c) {
        const float mid = 0.5f * (a + c);
        const float length = 0.5f * (c - a);
        if (alongX) {
            b.Quad(part, {mid, y, line}, {0.0f, 0.0f, half}, {length, 0.0f, 0.0f}, Vector3::Up);
        } else {
            b.Quad(part, {line, y, mid}, {0.0f, 0.0f, length}, {half, 0.0f, 0.0f}, Vector3::Up);
        }
    };
    const float open = to - from;
    const int dashes = static_cast<int>((open + gap) / (dash + gap));
    if (dash >= open) {
        stripe(from, to);
        return;
    }
    float at = from + 0.5f * (open - static_cast<float>(dashes) * (dash + gap) + gap);
    for (int d = 0; d < dashes; ++d, at += dash + gap) {
        stripe(at, at + dash);
    }
}

// The centre line of a street between two junctions, along x or along z at `line`: solid for
// the last stretch before each junction, where no one should pull across, and dashed between,
// where the opposite lane may be used to pass.
void AddCentreLine(Builder& b, bool alongX, float line, float from, float to) {
    const float solid = 10.0f;
    AddDashes(b, kLaneLines, alongX, line, from, from + solid, solid, 0.0f);
    AddDashes(b, kLaneLines, alongX, line, to - solid, to, solid, 0.0f);
    AddDashes(b, kLaneLines, alongX, line, from + solid, to - solid, 3.0f, 5.0f);
}

// The centre lines of the streets on a block's low sides, and on its high sides where the
// grid ends: every stretch of street belongs to one block.
void AddCentreLines(Builder& b, int i, int j) {
    const float w = town::kStreetHalfWidth;
    const float minX = town::StreetLine(i) + w, maxX = town::StreetLine(i + 1) - w;
    const float minZ = town::StreetLine(j) + w, maxZ = town::StreetLine(j + 1) - w;
    AddCentreLine(b, false, town::StreetLine(i), minZ, maxZ);
    AddCentreLine(b, true, town::StreetLine(j), minX, maxX);
    if (i + 1 == town::kBlocks) {
        AddCentreLine(b, false, town::StreetLine(i + 1), minZ, maxZ);
    }
    if (j + 1 == town::kBlocks) {
        AddCentreLine(b, true, town::StreetLine(j + 1), minX, maxX);
    }
}

std::shared_ptr<engine::Material> Look(std::string name, const engine::Color& color,
                                       const engine::Material::Surface& surface) {
    auto material = MakeMaterial(std::move(name), color);
    material->SetSurface(surface);
    return material;
}

// The signed distance in plan from the ring road's centre line (a rounded square), negative
// inside it.
float FromRingCentre(float x, float z) {
    const float inner = town::kRingHalfSize - town::kRingCornerRadius;
    const float qx = std::fabs(x) - inner;
    const float qz = std::fabs(z) - inner;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qz, 0.0f));
    return outside + std::min(std::max(qx, qz), 0.0f) - town::kRingCornerRadius;
}

// A reproducible number in [0, 1) for a lattice point.
float Hash(int x, int z) {
    auto h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13u)) * 1274126177u;
    return static_cast<float>(h ^ (h >> 16u)) / 4294967296.0f;
}

} // namespace

std::vector<Tree> TownWoods() {
    // A lattice of places a few metres apart, each holding a tree or not, shaken off the
    // lattice a little, kept where a tree may stand.
    constexpr float kSpacing = 9.0f;
    constexpr float kClear = 8.0f;
    const float grid = town::kGridHalfSize + kClear;
    // A clear run of grass is left inside the wall.
    const float wall = town::kWallHalfSize - 30.0f;
    const float ring = town::kRingHalfWidth + kClear;
    const auto onLink = [&](float across, float along) {
        // The middle streets' links over the verge to the ring.
        return std::fabs(along) > town::kGridHalfSize &&
               std::min(std::fabs(across - town::StreetLine(2)),
                        std::fabs(across - town::StreetLine(3))) < town::kStreetHalfWidth + kClear;
    };
    std::vector<Tree> trees;
    const int reach = static_cast<int>(wall / kSpacing);
    for (int i = -reach; i <= reach; ++i) {
        for (int j = -reach; j <= reach; ++j) {
            if (Hash(i, j) > 0.62f) {
                continue;
            }
            const float x = kSpacing * (static_cast<float>(i) + 0.7f * (Hash(i + 7, j) - 0.5f));
            const float z = kSpacing * (static_cast<float>(j) + 0.7f * (Hash(i, j + 7) - 0.5f));
            const float ringDistance = FromRingCentre(x, z);
            const bool verge = ringDistance < -ring && std::max(std::fabs(x), std::fabs(z)) > grid;
            const bool beyond = ringDistance > ring && std::fabs(x) < wall && std::fabs(z) < wall;
            if ((!verge && !beyond) || onLink(x, z) || onLink(z, x)) {
                continue;
            }
            Tree tree;
            tree.base = {x, 0.0f, z};
            tree.height = 6.0f + 6.0f * Hash(i - 3, j + 5);
            tree.yaw = 360.0f * Hash(i + 11, j - 13);
            tree.shade = Hash(i - 17, j - 19);
            tree.dense = Hash(i + 23, j + 29) < 0.4f;
            trees.push_back(tree);
        }
    }
    return trees;
}

engine::MeshGeometry RingDividers() {
    Builder b;
    const float straight = town::kRingHalfSize - town::kRingCornerRadius;
    const float divider = 0.5f * (town::kRingLaneOffsets[0] + town::kRingLaneOffsets[1]);
    for (const float side : {-1.0f, 1.0f}) {
        for (const float offset : {-divider, divider}) {
            const float at = side * town::kRingHalfSize + offset;
            AddDashes(b, kLaneLines, false, at, -straight, straight, kRingDash, kRingGap);
            AddDashes(b, kLaneLines, true, at, -straight, straight, kRingDash, kRingGap);
        }
    }
    return std::move(b).Geometry();
}

void BuildTownDetail(engine::Engine& engine, engine::Transform& root,
                     const std::vector<BuildingBox>& buildings) {
    // Glass mirrors the sky; lamps are pale enough to glow under bloom.
    const std::vector<std::shared_ptr<engine::Material>> materials{
        Look("WindowGlass", {0.16f, 0.22f, 0.30f}, {0.0f, 0.12f, 1.0f}),
        Look("LampPost", {0.30f, 0.32f, 0.34f}, {0.9f, 0.4f, 0.0f}),
        Look("LampHead", {1.0f, 0.97f, 0.88f}, {0.0f, 0.3f, 0.0f}),
        Look("Crossing", {0.9f, 0.9f, 0.88f}, {}),
        Look("LaneLine", {0.9f, 0.9f, 0.88f}, {}),
    };
    engine::GameObject* detail = engine.CreateObject("Detail", &root);
    for (int i = 0; i < town::kBlocks; ++i) {
        for (int j = 0; j < town::kBlocks; ++j) {
            const town::Area block = town::BlockArea(i, j);
            Builder b;
            for (const BuildingBox& building : buildings) {
                if (block.Contains(building.centre.x, building.centre.z)) {
                    AddWindows(b, building);
                }
            }
            AddStreetLights(b, block);
            AddCrossings(b, town::StreetLine(i), town::StreetLine(j));
            AddCentreLines(b, i, j);
            const std::string name = "Block" + std::to_string(i) + "_" + std::to_string(j);
            const std::string mesh = "Town/Detail/" + name;
            engine.meshes().Register(mesh, std::move(b).Geometry());
            engine::GameObject* part = engine.CreateObject(name, &detail->transform());
            auto* renderer = part->AddComponent<engine::MeshRenderer>();
            renderer->SetMesh(mesh);
            renderer->SetSharedMaterials(materials);
        }
    }
}

} // namespace content::driving
