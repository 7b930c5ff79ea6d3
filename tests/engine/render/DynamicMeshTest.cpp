/*
 * Checks a mesh of fixed-size quads that are rewritten in place, and how readers learn which quads
 * to upload again. SetQuad writes one quad, Publish closes a batch of writes under a new revision,
 * and QuadsChangedSince turns a reader's older revision into at most two spans of quads. A reader
 * must therefore keep the revision it last uploaded, and writes must be published before they are
 * asked for.
 */
#include "engine/render/DynamicMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Range = DynamicMesh::Range;

// Gives a flat strip half a unit long and 0.2 wide, with a different alpha at each end so that a
// swap of the edges would show.
DynamicMesh::Quad QuadAt(float x, int follows = -1) {
    return {.firstLeft = {x, 0.0f, 0.1f},
            .firstRight = {x, 0.0f, -0.1f},
            .lastLeft = {x + 0.5f, 0.0f, 0.1f},
            .lastRight = {x + 0.5f, 0.0f, -0.1f},
            .firstColour = {0, 0, 0, 100},
            .lastColour = {0, 0, 0, 200},
            .follows = follows};
}

// The mesh is used as plain data here: readers only compare revisions and ask for changes.
class DynamicMeshTest : public ::testing::Test {
protected:
    DynamicMeshTest() { mesh.Allocate(100); }
    DynamicMesh mesh;
};

TEST_F(DynamicMeshTest, AQuadIsFourVerticesAndTwoTrianglesFromItsFirstEdgeToItsLast) {
    EXPECT_EQ(mesh.positions().size(), 400u);
    EXPECT_EQ(mesh.indices().size(), 600u);
    EXPECT_FALSE(mesh.HasQuad(7));
    // Quad 7 owns vertices 28 to 31, in the order first left, first right, last left, last right,
    // and indices 42 to 47.
    mesh.SetQuad(7, QuadAt(2.0f, 6));
    mesh.SetQuad(100, QuadAt(9.0f)); // outside: nothing
    EXPECT_TRUE(mesh.HasQuad(7));
    EXPECT_FALSE(mesh.HasQuad(100));
    EXPECT_EQ(mesh.positions()[30], (Vector3{2.5f, 0.0f, 0.1f}));
    EXPECT_EQ(mesh.colors()[29].a, 100);
    EXPECT_EQ(mesh.colors()[31].a, 200);
    EXPECT_EQ(mesh.uvs()[29], (Vector2{1.0f, 0.0f}));
    const std::vector<std::uint32_t> triangles(mesh.indices().begin() + 42,
                                               mesh.indices().begin() + 48);
    EXPECT_EQ(triangles, (std::vector<std::uint32_t>{28, 30, 29, 30, 31, 29}));
    EXPECT_EQ(mesh.follows()[7], 6);
}

// What a reader that uploaded at the allocation is given after the quads written in each frame.
struct ChangeCase {
    const char* what;
    std::vector<std::vector<Range>> frames;
    // The head is the span at the lower quad numbers and the tail the one further on; the tail is
    // empty when one span is enough.
    Range head;
    Range tail;
};

class DynamicMeshChanges : public DynamicMeshTest,
                           public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(DynamicMeshChanges, SinceTheUpload) {
    const ChangeCase& c = GetParam();
    const std::uint64_t uploaded = mesh.revision();
    for (const std::vector<Range>& frame : c.frames) {
        for (const Range& quads : frame) {
            for (int q = quads.first; q < quads.end(); ++q) {
                mesh.SetQuad(q, QuadAt(static_cast<float>(q)));
            }
        }
        mesh.Publish();
    }
    const DynamicMesh::Changes changed = mesh.QuadsChangedSince(uploaded);
    EXPECT_EQ(changed.spans[0], c.head);
    EXPECT_EQ(changed.spans[1], c.tail);
    // A reader that is up to date has nothing to upload.
    EXPECT_TRUE(mesh.QuadsChangedSince(mesh.revision()).empty());
}

// Ranges are a first quad and a count. With writes at {0, 2}, {50, 2} and {60, 2} the gaps are 48
// and 8 quads, so the last two merge into {50, 12} and the unwritten quads between them are
// uploaded too.
INSTANTIATE_TEST_SUITE_P(
    Cases, DynamicMeshChanges,
    ::testing::Values(
        ChangeCase{"one frame", {{{10, 4}}}, {10, 4}, {}},
        ChangeCase{"following frames join", {{{10, 4}}, {{14, 4}}, {{18, 1}}}, {10, 9}, {}},
        ChangeCase{"a wrap within a frame", {{{97, 3}, {0, 2}}}, {0, 2}, {97, 3}},
        ChangeCase{"a wrap across frames", {{{96, 4}}, {{0, 3}}, {{3, 2}}}, {0, 5}, {96, 4}},
        ChangeCase{"overlaps join", {{{20, 5}, {22, 6}}}, {20, 8}, {}},
        ChangeCase{
            "three apart: the nearest two join", {{{0, 2}, {50, 2}, {60, 2}}}, {0, 2}, {50, 12}},
        ChangeCase{"no writes", {{}}, {}, {}}),
    [](const auto& param) {
        // GoogleTest does not accept spaces or punctuation in the names of parameterized tests.
        std::string name = param.param.what;
        std::erase_if(name, [](char ch) { return ch == ' ' || ch == ':'; });
        return name;
    });

TEST_F(DynamicMeshTest, PublishingNothingMakesNoRevision) {
    const std::uint64_t before = mesh.revision();
    mesh.Publish();
    mesh.SetQuad(-1, QuadAt(0.0f)); // outside
    mesh.Publish();
    EXPECT_EQ(mesh.revision(), before);
}

TEST_F(DynamicMeshTest, AReaderBehindTheHistoryOrTheArraysTakesEverything) {
    // Revision 0 lies before the allocation, so the reader is told to take the whole array.
    const DynamicMesh::Changes all = mesh.QuadsChangedSince(0);
    EXPECT_EQ(all.spans[0], (Range{0, 100}));
    const std::uint64_t uploaded = mesh.revision();
    for (int i = 0; i < 20; ++i) {
        mesh.SetQuad(i, QuadAt(0.0f));
        mesh.Publish();
    }
    // Only 20 quads were written, but the history does not reach back 20 revisions, so the answer
    // falls back to all 100.
    EXPECT_EQ(mesh.QuadsChangedSince(uploaded).spans[0], (Range{0, 100}));
    // The last two revisions wrote quads 18 and 19.
    EXPECT_EQ(mesh.QuadsChangedSince(mesh.revision() - 2).spans[0], (Range{18, 2}));
}

} // namespace
} // namespace engine
