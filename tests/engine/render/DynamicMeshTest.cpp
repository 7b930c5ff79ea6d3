#include "engine/render/DynamicMesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Range = DynamicMesh::Range;

void ExpectRange(Range range, int first, int count) {
    EXPECT_EQ(range.first, first);
    EXPECT_EQ(range.count, count);
}

// The mesh is used as plain data here: readers only compare revisions and ask for ranges.
class DynamicMeshTest : public ::testing::Test {
protected:
    DynamicMeshTest() { mesh.Allocate(100, 60); }
    DynamicMesh mesh;
};

TEST_F(DynamicMeshTest, AReaderFromBeforeTheArraysTakesThemWhole) {
    EXPECT_EQ(mesh.positions().size(), 100u);
    EXPECT_EQ(mesh.indices().size(), 60u);
    ExpectRange(mesh.VerticesChangedSince(0), 0, 100);
    ExpectRange(mesh.IndicesChangedSince(0), 0, 60);
}

TEST_F(DynamicMeshTest, ChangesUniteAcrossRevisionsAndStayWithinTheArrays) {
    const std::uint64_t uploaded = mesh.revision();
    mesh.MarkChanged({8, 4}, {12, 6});
    mesh.Publish();
    mesh.MarkChanged({20, 4}, {30, 6});
    mesh.MarkChanged({96, 10}, {}); // runs past the end
    mesh.Publish();
    ExpectRange(mesh.VerticesChangedSince(uploaded), 8, 92);
    ExpectRange(mesh.IndicesChangedSince(uploaded), 12, 24);
    ExpectRange(mesh.VerticesChangedSince(mesh.revision() - 1), 20, 80);
    ExpectRange(mesh.VerticesChangedSince(mesh.revision()), 0, 0);
}

TEST_F(DynamicMeshTest, PublishingNothingMakesNoRevision) {
    const std::uint64_t before = mesh.revision();
    mesh.Publish();
    mesh.MarkChanged({-5, 3}, {60, 4}); // wholly outside
    mesh.Publish();
    EXPECT_EQ(mesh.revision(), before);
}

TEST_F(DynamicMeshTest, AReaderFartherBehindThanTheHistoryTakesEverything) {
    const std::uint64_t uploaded = mesh.revision();
    for (int i = 0; i < 20; ++i) {
        mesh.MarkChanged({i, 1}, {});
        mesh.Publish();
    }
    ExpectRange(mesh.VerticesChangedSince(uploaded), 0, 100);
    ExpectRange(mesh.VerticesChangedSince(mesh.revision() - 2), 18, 2);
}

} // namespace
} // namespace engine
