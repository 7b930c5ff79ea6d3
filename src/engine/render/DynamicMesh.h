#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color32.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// A triangle mesh that game code rewrites while it is shown (skid marks, trails): fixed-size
/// arrays of world-space positions, per-vertex colours and texture coordinates, and triangle
/// indices, drawn unlit in the renderer's material colour times the vertex colour, blended by
/// its alpha. The mesh is never culled.
///
/// The owner writes into the arrays, notes what it wrote with `MarkChanged`, and calls
/// `Publish` at most once a frame; the window's renderer then uploads only the published
/// changes. Headless runs publish as well, so the arrays are what a window would draw.
class DynamicMesh final : public Renderer {
public:
    /// A span of elements, [first, first + count).
    struct Range {
        int first = 0;
        int count = 0;
        bool empty() const { return count <= 0; }
    };

    DynamicMesh() = default;

    /// Sizes the arrays (zeroed: every triangle degenerate) and publishes them whole. Negative
    /// counts are taken as 0.
    void Allocate(int vertexCount, int indexCount);

    std::vector<Vector3>& positions() { return positions_; }
    std::vector<Color32>& colors() { return colors_; }
    std::vector<Vector2>& uvs() { return uvs_; }
    std::vector<std::uint32_t>& indices() { return indices_; }
    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    /// Notes vertices and indices written since the last `Publish` (clipped to the arrays).
    void MarkChanged(Range vertices, Range indices);
    /// Makes the changes noted since the last call visible to readers as a new revision; does
    /// nothing when nothing changed.
    void Publish();

    /// Counts the published revisions; a reader compares it with the one it last uploaded.
    std::uint64_t revision() const { return revision_; }
    /// What changed after `since` up to `revision()`: the union of the published changes, or
    /// everything when `since` is older than the changes kept.
    Range VerticesChangedSince(std::uint64_t since) const;
    Range IndicesChangedSince(std::uint64_t since) const;

private:
    static constexpr std::size_t kHistory = 8;
    struct Change {
        Range vertices;
        Range indices;
    };
    static Range Union(Range a, Range b);
    static Range Clip(Range range, std::size_t size);
    Range ChangedSince(std::uint64_t since, bool vertices) const;

    std::vector<Vector3> positions_;
    std::vector<Color32> colors_;
    std::vector<Vector2> uvs_;
    std::vector<std::uint32_t> indices_;
    Change pending_;
    // The changes of the last revisions, by revision modulo the history length.
    std::array<Change, kHistory> history_{};
    std::uint64_t revision_ = 0;
    // The last revision that sized the arrays: changes before it are not kept.
    std::uint64_t allocatedAt_ = 0;
};

} // namespace engine
