#include "render/QuadChunks.h"

#include "engine/math/Quaternion.h"
#include "render/Matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace render {
namespace {

using engine::Vector3;
using Mesh = engine::DynamicMesh;

// A strip's centre line: a point `distance` metres along it.
using Path = std::function<Vector3(float distance)>;

Path Straight(Vector3 from) {
    return [from](float d) { return from + Vector3{0.0f, 0.0f, d}; };
}

// A bend of `radius` metres, starting at `from` heading along +z and turning toward +x.
Path Bend(Vector3 from, float radius) {
    return [from, radius](float d) {
        const float angle = d / radius;
        return from + Vector3{radius * (1.0f - std::cos(angle)), 0.0f, radius * std::sin(angle)};
    };
}

// Lays `count` quads of 0.5 m in slots `first`.. as a mark strip does, each continuing the last,
// the k-th section's alpha `alpha(k)`.
void LayStrip(
    Mesh& mesh, int first, int count, const Path& path,
    const std::function<std::uint8_t(int)>& alpha = [](int) { return 200; }) {
    auto edge = [&](int k, float side) {
        const Vector3 at = path(0.5f * static_cast<float>(k));
        const Vector3 ahead = (path(0.5f * static_cast<float>(k) + 0.01f) - at).Normalized();
        return at + Vector3{-ahead.z, 0.0f, ahead.x} * (0.125f * side);
    };
    for (int k = 0; k < count; ++k) {
        mesh.SetQuad(first + k, {.firstLeft = edge(k, 1.0f),
                                 .firstRight = edge(k, -1.0f),
                                 .lastLeft = edge(k + 1, 1.0f),
                                 .lastRight = edge(k + 1, -1.0f),
                                 .firstColour = {0, 0, 0, alpha(k)},
                                 .lastColour = {0, 0, 0, alpha(k + 1)},
                                 .follows = k == 0 ? -1 : first + k - 1});
    }
    mesh.Publish();
}

int QuadsBuilt(const Mesh& mesh, int first, int level) {
    std::vector<std::uint32_t> out(QuadChunks::kIndicesPerChunk);
    return QuadChunks::BuildTriangles(mesh, first, first + QuadChunks::kQuadsPerChunk, level,
                                      out.data()) /
           Mesh::kIndicesPerQuad;
}

struct JoinCase {
    const char* what;
    int quads;
    Path path;
    std::function<std::uint8_t(int)> alpha;
    int level;
    int expected;
};

class QuadJoins : public ::testing::TestWithParam<JoinCase> {};

TEST_P(QuadJoins, QuadsDrawn) {
    const JoinCase& c = GetParam();
    Mesh mesh;
    mesh.Allocate(QuadChunks::kQuadsPerChunk);
    LayStrip(mesh, 0, c.quads, c.path, c.alpha);
    EXPECT_EQ(QuadsBuilt(mesh, 0, c.level), c.expected);
}

const auto kEven = [](int) -> std::uint8_t { return 200; };

INSTANTIATE_TEST_SUITE_P(
    Cases, QuadJoins,
    ::testing::Values(
        JoinCase{"level 0 draws every quad", 8, Straight({}), kEven, 0, 8},
        JoinCase{"a straight strip is one quad", 8, Straight({}), kEven, 1, 1},
        // A 5 m bend strays 25 mm over two quads: far more than the finest level allows.
        JoinCase{"a bend stays at a fine level", 8, Bend({}, 5.0f), kEven, 1, 8},
        // The coarsest level (90 mm) takes three quads of it at a time.
        JoinCase{"a bend joins at a coarse level", 8, Bend({}, 5.0f), kEven,
                 QuadChunks::kLevels - 1, 3},
        JoinCase{"alpha that steps back and forth stays", 8, Straight({}),
                 [](int k) -> std::uint8_t { return k % 2 == 0 ? 100 : 200; }, 8, 8},
        JoinCase{"an even fade joins", 8, Straight({}),
                 [](int k) -> std::uint8_t { return static_cast<std::uint8_t>(100 + 10 * k); }, 8,
                 1},
        JoinCase{"a joined quad spans at most sixteen", 24, Straight({}), kEven, 1, 2}),
    [](const auto& param) {
        std::string name = param.param.what;
        std::erase_if(name, [](char ch) { return ch == ' ' || ch == '0'; });
        return name;
    });

TEST(QuadChunks, AJoinedQuadRunsFromTheFirstEdgeToTheLastAndSkipsWhatNoLongerHolds) {
    Mesh mesh;
    mesh.Allocate(QuadChunks::kQuadsPerChunk);
    LayStrip(mesh, 2, 6, Straight({}));
    std::vector<std::uint32_t> out(QuadChunks::kIndicesPerChunk);
    ASSERT_EQ(QuadChunks::BuildTriangles(mesh, 0, 64, 1, out.data()), 6);
    // Slots 0 and 1 were never written; the quad goes from slot 2's first edge to slot 7's last.
    EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.begin() + 6),
              (std::vector<std::uint32_t>{8, 30, 9, 30, 31, 9}));
    // Slot 4 written again elsewhere: slot 5 still names it, but no longer starts where it ends.
    Mesh::Quad elsewhere{.firstLeft = {9.0f, 0.0f, 0.0f},
                         .firstRight = {9.0f, 0.0f, 1.0f},
                         .lastLeft = {9.5f, 0.0f, 0.0f},
                         .lastRight = {9.5f, 0.0f, 1.0f},
                         .firstColour = {0, 0, 0, 200},
                         .lastColour = {0, 0, 0, 200}};
    mesh.SetQuad(4, elsewhere);
    EXPECT_EQ(QuadsBuilt(mesh, 0, 1), 3); // slots 2-3, 4, 5-7
}

class QuadChunksView : public ::testing::Test {
protected:
    static constexpr int kFar = QuadChunks::kQuadsPerChunk;
    static constexpr int kBehind = 2 * QuadChunks::kQuadsPerChunk;

    QuadChunksView()
        : frustum(Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f) *
                  ViewFromPose(Vector3::Zero, engine::Quaternion::Identity)) {
        view.eye = Vector3::Zero;
        view.forward = Vector3::Forward;
        view.pixelsPerMetre = 360.0f / std::tan(30.0f * 3.14159265f / 180.0f);
        mesh.Allocate(3 * QuadChunks::kQuadsPerChunk);
        // A gentle bend near, the same far ahead, and a strip behind the eye.
        LayStrip(mesh, 0, 16, Bend({0.0f, -1.5f, 5.0f}, 50.0f));
        LayStrip(mesh, kFar, 16, Bend({0.0f, -1.5f, 200.0f}, 50.0f));
        LayStrip(mesh, kBehind, 16, Straight({0.0f, -1.5f, -30.0f}));
        chunks.Reset(mesh);
    }

    void Select() { chunks.Select(mesh, frustum, view, draws, rebuilt); }

    Mesh mesh;
    Frustum frustum;
    QuadChunks::View view;
    QuadChunks chunks;
    std::vector<QuadChunks::Draw> draws;
    std::vector<QuadChunks::Draw> rebuilt;
};

TEST_F(QuadChunksView, OnlyChunksInViewDrawAndFartherOnesWithFewerTriangles) {
    Select();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].chunk, 0);
    EXPECT_EQ(draws[1].chunk, 1);
    EXPECT_EQ(draws[1].firstIndex, QuadChunks::kIndicesPerChunk);
    // Near, the bend keeps every quad; far, where a quad is a few pixels, runs join.
    EXPECT_EQ(draws[0].indexCount, 16 * Mesh::kIndicesPerQuad);
    EXPECT_LE(draws[1].indexCount, 4 * Mesh::kIndicesPerQuad);
    EXPECT_EQ(rebuilt.size(), 2u);
}

TEST_F(QuadChunksView, OnlyWhatChangedIsBuiltAgain) {
    Select();
    Select();
    EXPECT_TRUE(rebuilt.empty());
    EXPECT_EQ(draws.size(), 2u);
    // The ring written past its end: its last chunk and its first change, not the middle one.
    const std::uint64_t uploaded = mesh.revision();
    LayStrip(mesh, 3 * QuadChunks::kQuadsPerChunk - 1, 1, Straight({0.0f, -1.5f, -20.0f}));
    LayStrip(mesh, 0, 2, Straight({0.0f, -1.5f, 8.0f}));
    chunks.Changed(mesh.QuadsChangedSince(uploaded));
    Select();
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_EQ(rebuilt[0].chunk, 0);
}

} // namespace
} // namespace render
