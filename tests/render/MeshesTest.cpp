// The procedural meshes: sizes, normals, winding, closed surfaces and the names renderers use.

#include "render/Meshes.h"

#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace {

using engine::Vector3;
using render::MeshData;
using render::MeshKind;

struct Shape {
    MeshKind kind;
    std::size_t vertices;
    std::size_t indices;
    /// Half extent on y (x and z always reach 0.5).
    float halfHeight;
    /// Enclosed volume of the smooth shape for closed shapes, 0 for open ones.
    float volume;
};

constexpr float kPi = 3.14159265f;

const Shape kShapes[] = {
    {MeshKind::Box, 24, 36, 0.5f, 1.0f},
    // Rounding (r = 0.12) trims 12 edges of length 1 - 2r and 8 corners.
    {MeshKind::RoundedBox, 384, 1764, 0.5f,
     1.0f - 3.0f * (4.0f - kPi) * 0.0144f * 0.76f - (8.0f - 4.0f * kPi / 3.0f) * 0.001728f},
    {MeshKind::Cylinder, 130, 384, 0.5f, kPi / 4.0f},
    {MeshKind::Disc, 66, 192, 0.0f, 0.0f},
    {MeshKind::Torus, 384, 2304, 0.1f, 2.0f * kPi* kPi * 0.4f * 0.01f},
    {MeshKind::Plane, 4, 6, 0.0f, 0.0f},
    {MeshKind::Sphere, 362, 2160, 0.5f, kPi / 6.0f},
};

class RenderMeshes : public ::testing::TestWithParam<Shape> {};

TEST_P(RenderMeshes, FitTheUnitCubeWithUnitNormalsAndValidSubMeshes) {
    const Shape& shape = GetParam();
    const MeshData mesh = render::BuildMesh(shape.kind);
    EXPECT_EQ(mesh.vertices.size(), shape.vertices);
    EXPECT_EQ(mesh.indices.size(), shape.indices);

    Vector3 low{1e9f, 1e9f, 1e9f};
    Vector3 high{-1e9f, -1e9f, -1e9f};
    for (const render::MeshVertex& v : mesh.vertices) {
        low = Vector3::Min(low, v.position);
        high = Vector3::Max(high, v.position);
        EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(Vector3::ApproxEqual(low, {-0.5f, -shape.halfHeight, -0.5f}, 1e-5f));
    EXPECT_TRUE(Vector3::ApproxEqual(high, {0.5f, shape.halfHeight, 0.5f}, 1e-5f));

    // The sub-meshes cover the indices in order, whole triangles each, none empty.
    const bool twoParts = shape.kind == MeshKind::RoundedBox || shape.kind == MeshKind::Cylinder;
    ASSERT_EQ(mesh.subMeshes.size(), twoParts ? 2u : 1u);
    std::uint32_t next = 0;
    for (const render::SubMesh& sub : mesh.subMeshes) {
        EXPECT_EQ(sub.firstIndex, next);
        EXPECT_GT(sub.indexCount, 0u);
        EXPECT_EQ(sub.indexCount % 3, 0u);
        next = sub.firstIndex + sub.indexCount;
    }
    EXPECT_EQ(next, mesh.indices.size());
    for (const std::uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
}

TEST_P(RenderMeshes, TrianglesFaceOutwardAndClosedShapesHaveNoGaps) {
    const Shape& shape = GetParam();
    const MeshData mesh = render::BuildMesh(shape.kind);
    // Positions, snapped, so that vertices duplicated along seams count as one point.
    const auto key = [](const Vector3& p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                               std::lround(p.z * 1e4f));
    };
    using Point = decltype(key(Vector3{}));
    std::map<std::pair<Point, Point>, int> edges;
    float volume = 0.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const render::MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const render::MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const render::MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(face.Magnitude(), 1e-7f) << "degenerate triangle " << t / 3;
        // Shading normals and winding agree: what is lit is also what is not culled.
        EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0.0f) << t / 3;
        volume += Vector3::Dot(a.position, Vector3::Cross(b.position, c.position)) / 6.0f;
        ++edges[{key(a.position), key(b.position)}];
        ++edges[{key(b.position), key(c.position)}];
        ++edges[{key(c.position), key(a.position)}];
    }
    if (shape.volume == 0.0f) {
        return;
    }
    // Positive and close to the smooth shape's (the facets lie inside it, so a little less):
    // every triangle winds the same way round, outward.
    EXPECT_LE(volume, shape.volume * 1.0001f);
    EXPECT_GT(volume, shape.volume * 0.94f);
    // Closed and consistently wound: each edge is walked once each way.
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1);
        const auto back = edges.find({edge.second, edge.first});
        ASSERT_NE(back, edges.end()) << "open edge";
        EXPECT_EQ(back->second, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RenderMeshes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             std::string name(render::MeshName(param.param.kind));
                             std::erase(name, '-');
                             return name;
                         });

TEST(RenderMeshNames, ResolveCaseInsensitivelyWithAliases) {
    const struct {
        const char* name;
        std::optional<MeshKind> kind;
    } cases[] = {
        {"box", MeshKind::Box},
        {"Cube", MeshKind::Box},
        {"rounded-box", MeshKind::RoundedBox},
        {"CYLINDER", MeshKind::Cylinder},
        {"disc", MeshKind::Disc},
        {"torus", MeshKind::Torus},
        {"plane", MeshKind::Plane},
        {"sphere", MeshKind::Sphere},
        {"", std::nullopt},
        {"rounded box", std::nullopt},
        {"Models/Car5/Body", std::nullopt},
        {"boxes", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(render::MeshKindFromName(c.name), c.kind) << c.name;
    }
    for (int k = 0; k < render::kMeshKindCount; ++k) {
        const auto kind = static_cast<MeshKind>(k);
        EXPECT_EQ(render::MeshKindFromName(render::MeshName(kind)), kind);
    }
}

TEST(RenderMeshDetail, TheCylinderLiesAlongXLikeAnAxle) {
    const MeshData mesh = render::BuildMesh(MeshKind::Cylinder);
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    const auto normalOf = [&](std::size_t i) { return mesh.vertices[mesh.indices[i]].normal; };
    const render::SubMesh mantle = mesh.subMeshes[0];
    const render::SubMesh caps = mesh.subMeshes[1];
    for (std::uint32_t i = mantle.firstIndex; i < mantle.firstIndex + mantle.indexCount; ++i) {
        EXPECT_EQ(normalOf(i).x, 0.0f);
    }
    for (std::uint32_t i = caps.firstIndex; i < caps.firstIndex + caps.indexCount; ++i) {
        EXPECT_EQ(std::fabs(normalOf(i).x), 1.0f);
    }
}

TEST(RenderMeshDetail, OutOfRangeBuildParametersAreBroughtIntoRange) {
    // Fewer than three segments would give a flat or empty shape.
    EXPECT_EQ(render::BuildCylinder(0).vertices.size(), render::BuildCylinder(3).vertices.size());
    EXPECT_EQ(render::BuildSphere(-1, 1).indices.size(), render::BuildSphere(3, 2).indices.size());
    // A rounding as big as the box is a sphere-like shape, still within the cube.
    for (const render::MeshVertex& v : render::BuildRoundedBox(5.0f, 2).vertices) {
        EXPECT_LE(std::fabs(v.position.x), 0.5f + 1e-5f);
    }
}

} // namespace
