#include "content/driving/Conifers.h"

#include "content/driving/Shapes.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace content::driving {

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kSides = 6;
/// The quality level from which the dense trees draw.
constexpr int kDenseLevel = 2;

struct Mesh {
    engine::MeshGeometry geometry;

    std::uint32_t Vertex(const Vector3& position, const Vector3& normal, const Color& color) {
        geometry.positions.push_back(position);
        geometry.normals.push_back(normal);
        geometry.colors.push_back(color);
        return static_cast<std::uint32_t>(geometry.positions.size() - 1);
    }

    // Wound so that it faces the way Cross(b - a, c - a) points.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        geometry.indices.insert(geometry.indices.end(), {a, b, c});
    }
};

// The way out from the trunk at step `k` of `steps` round it, turned by `yaw` radians.
Vector3 Around(int k, float yaw, int steps = kSides) {
    const float a =
        yaw + 2.0f * engine::Mathf::Pi * static_cast<float>(k) / static_cast<float>(steps);
    return {std::cos(a), 0.0f, std::sin(a)};
}

void AddTree(Mesh& mesh, const Tree& tree, bool snowy) {
    const float h = tree.height;
    const float yaw = tree.yaw * engine::Mathf::Deg2Rad;
    const Vector3& foot = tree.base;
    const Color bark{0.3f, 0.22f, 0.15f, 1.0f};
    const Color green =
        Color::Lerp({0.1f, 0.2f, 0.1f, 1.0f}, {0.2f, 0.33f, 0.15f, 1.0f}, tree.shade);
    const Color snow{0.9f, 0.92f, 0.96f, 1.0f};

    // The trunk, from below the ground (the foot may sit on a slope) to inside the lowest tier.
    const float trunk = 0.1f + 0.02f * h;
    for (int k = 0; k < 4; ++k) {
        const Vector3 a = Around(k, yaw, 4) * trunk;
        const Vector3 b = Around(k + 1, yaw, 4) * trunk;
        const Vector3 out = (a + b).Normalized();
        const Vector3 low{0.0f, -1.0f, 0.0f};
        const Vector3 high{0.0f, 0.35f * h, 0.0f};
        const std::uint32_t v0 = mesh.Vertex(foot + a + low, out, bark);
        const std::uint32_t v1 = mesh.Vertex(foot + b + low, out, bark);
        const std::uint32_t v2 = mesh.Vertex(foot + b + high, out, bark);
        const std::uint32_t v3 = mesh.Vertex(foot + a + high, out, bark);
        mesh.Triangle(v0, v2, v1);
        mesh.Triangle(v0, v3, v2);
    }

    // Three tiers of boughs, each a cone over the one below, narrower toward the top.
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        const float bottom = h * (0.2f + 0.24f * t);
        const float top = tier == 2 ? h : bottom + h * (0.42f - 0.04f * t);
        const float radius = h * (0.27f - 0.06f * t);
        const float slope = radius / (top - bottom);
        // Lower tiers lie in the shade of the upper ones.
        const Color tint = green * (0.8f + 0.1f * t);
        // Snow lies on the upper side of the boughs: the needles show at the rim.
        const Color rim = snowy ? Color::Lerp(tint, snow, 0.15f) : tint;
        const Color crown = snowy ? Color::Lerp(tint, snow, 0.8f) : tint * 1.1f;
        const float turn = yaw + 0.4f * t;
        // Only the lowest tier is closed underneath: the ones above it are seen from below
        // through the boughs of the tier under them at most.
        const bool closed = tier == 0;
        const std::uint32_t centre =
            closed ? mesh.Vertex(foot + Vector3{0.0f, bottom + 0.1f * h, 0.0f}, Vector3::Down,
                                 tint * 0.6f)
                   : 0;
        std::uint32_t firstRing = 0;
        std::uint32_t firstUnder = 0;
        for (int k = 0; k <= kSides; ++k) {
            const Vector3 out = Around(k % kSides, turn);
            const Vector3 normal = (out + Vector3{0.0f, slope, 0.0f}).Normalized();
            const Vector3 at = foot + out * radius + Vector3{0.0f, bottom, 0.0f};
            const std::uint32_t ring = mesh.Vertex(at, normal, rim);
            const std::uint32_t under = closed ? mesh.Vertex(at, Vector3::Down, tint * 0.6f) : 0;
            if (k > 0) {
                // The apex once a side, its normal the side's own, so the cone reads faceted.
                const Vector3 middle = (Around(k - 1, turn) + out).Normalized();
                const std::uint32_t apex =
                    mesh.Vertex(foot + Vector3{0.0f, top, 0.0f},
                                (middle + Vector3{0.0f, slope, 0.0f}).Normalized(), crown);
                mesh.Triangle(firstRing, apex, ring);
                if (closed) {
                    mesh.Triangle(firstUnder, under, centre);
                }
            }
            firstRing = ring;
            firstUnder = under;
        }
    }
}

} // namespace

void BuildConifers(engine::Engine& engine, engine::Transform& parent, const std::string& meshPrefix,
                   const std::vector<Tree>& trees, bool snowy, float cellSize) {
    auto bark = MakeMaterial("Conifer", Color::White);
    bark->SetSurface({0.0f, 0.9f, 0.0f});
    const std::vector<std::shared_ptr<engine::Material>> materials{bark};
    // By square, then by density, in a fixed order so that names come out the same each build.
    std::map<std::pair<std::pair<int, int>, bool>, Mesh> woods;
    for (const Tree& tree : trees) {
        const int x = static_cast<int>(std::floor(tree.base.x / cellSize));
        const int z = static_cast<int>(std::floor(tree.base.z / cellSize));
        AddTree(woods[{{x, z}, tree.dense}], tree, snowy);
    }
    for (auto& [key, mesh] : woods) {
        const auto& [cell, dense] = key;
        const std::string name = "Wood" + std::to_string(cell.first) + "_" +
                                 std::to_string(cell.second) + (dense ? "Dense" : "");
        engine.meshes().Register(meshPrefix + name, mesh.geometry);
        engine::GameObject* wood = engine.CreateObject(name, &parent);
        auto* renderer = wood->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(meshPrefix + name);
        renderer->SetSharedMaterials(materials);
        renderer->SetDetailLevel(dense ? kDenseLevel : 0);
        // The shadow map redraws every wood it reaches: the dense ones stay out of it.
        renderer->SetCastShadows(!dense);
    }
}

} // namespace content::driving
