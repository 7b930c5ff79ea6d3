#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color32.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// A mesh of quads that game code rewrites while it is shown (skid marks, trails): fixed-size
/// arrays of world-space positions, per-vertex colours and texture coordinates, and triangle
/// indices, four vertices and two triangles a quad, drawn unlit in the renderer's material colour
/// times the vertex colour, blended by its alpha. The mesh is never culled as a whole.
///
/// Quads laid end to end say which quad they continue, so that a renderer may draw a run of them
/// that bends less than it can show as one longer quad. The owner writes quads with `SetQuad`
/// and calls `Publish` at most once a frame; the window's renderer then uploads only the
/// published changes. Headless runs publish as well, so the arrays are what a window would draw.
class DynamicMesh final : public Renderer {
public:
    static constexpr int kVerticesPerQuad = 4;
    static constexpr int kIndicesPerQuad = 6;

    /// A span of quads, [first, first + count).
    struct Range {
        int first = 0;
        int count = 0;
        bool empty() const { return count <= 0; }
        int end() const { return first + count; }
        bool operator==(const Range&) const = default;
    };

    /// What changed: at most two spans, apart and in order (empty ones last). A ring written past
    /// its end changes its tail and its head; other scattered changes are joined across their
    /// smallest gap, so the spans always hold every change.
    struct Changes {
        std::array<Range, 2> spans{};
        void Add(Range range);
        bool empty() const { return spans[0].empty(); }
    };

    /// One quad: its first edge (left, right) and its last edge, each edge in one colour.
    struct Quad {
        Vector3 firstLeft;
        Vector3 firstRight;
        Vector3 lastLeft;
        Vector3 lastRight;
        Color32 firstColour;
        Color32 lastColour;
        /// The quad whose last edge is this one's first edge, or -1.
        int follows = -1;
    };

    DynamicMesh() = default;

    /// Sizes the arrays for `quadCount` quads (zeroed: every triangle degenerate, no quad follows
    /// another) and publishes them whole. A negative count is taken as 0.
    void Allocate(int quadCount);
    int quadCount() const { return static_cast<int>(follows_.size()); }

    /// Writes quad `index` (u from 0 on the left edge to 1 on the right, v from 0 on the first
    /// edge to 1 on the last) and notes the change; an index outside the mesh writes nothing.
    void SetQuad(int index, const Quad& quad);

    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    /// Per quad, the quad it continues as last written, or -1. The link is a hint: the quad it
    /// names may have been written again since.
    const std::vector<int>& follows() const { return follows_; }
    /// Whether quad `index` has been written since the arrays were sized.
    bool HasQuad(int index) const;

    /// Makes the changes since the last call visible to readers as a new revision; does nothing
    /// when nothing changed.
    void Publish();

    /// Counts the published revisions; a reader compares it with the one it last uploaded.
    std::uint64_t revision() const { return revision_; }
    /// The quads written after `since` up to `revision()`, or every quad when `since` is older
    /// than the changes kept.
    Changes QuadsChangedSince(std::uint64_t since) const;

private:
    static constexpr std::size_t kHistory = 8;

    std::vector<Vector3> positions_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uvs_;
    std::vector<std::uint32_t> indices_;
    std::vector<int> follows_;
    Changes pending_;
    // The changes of the last revisions, by revision modulo the history length.
    std::array<Changes, kHistory> history_{};
    std::uint64_t revision_ = 0;
    // The last revision that sized the arrays: changes before it are not kept.
    std::uint64_t allocatedAt_ = 0;
};

} // namespace engine
