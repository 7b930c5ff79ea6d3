#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/DynamicMesh.h"
#include "render/Frustum.h"

#include <cstdint>
#include <vector>

namespace render {

/// The quads of a dynamic mesh in chunks of consecutive slots, each with the ball that bounds it
/// and the triangles that draw it at the detail its distance needs. A software rasteriser pays
/// for every triangle and every 4x4 block each one touches, and the quads of a mark strip are
/// short and thin; so a run of quads that continue one another and bend, and change colour,
/// less than can be seen from where the chunk is viewed is drawn as one longer quad spanning
/// the run, and a chunk out of view is not drawn at all. Plain CPU work; the caller uploads the
/// index lists that `Select` rebuilt and draws those it lists.
class QuadChunks {
public:
    static constexpr int kQuadsPerChunk = 32;
    static constexpr int kIndicesPerChunk = kQuadsPerChunk * engine::DynamicMesh::kIndicesPerQuad;
    /// The most a joined quad's edge may stray from the edges it replaces, in pixels.
    static constexpr float kPixelTolerance = 0.25f;
    /// The most a joined quad's colour may stray from the colours it replaces, per channel (of
    /// 255): a near-black mark at 80 % is then within a step of 255 on any road.
    static constexpr int kColourTolerance = 3;
    /// Detail levels: 0 draws every quad as written; level k >= 1 joins runs whose edges stray
    /// at most `LevelTolerance(k)` metres.
    static constexpr int kLevels = 17;
    static float LevelTolerance(int level);

    /// What a view needs: the eye, the camera's forward direction, and the pixels a metre spans
    /// one metre in front of the eye (0 for a view that does not shrink with distance: every
    /// chunk then at level 0).
    struct View {
        engine::Vector3 eye;
        engine::Vector3 forward;
        float pixelsPerMetre = 0.0f;
    };

    /// A chunk's drawing: where its triangles lie in `indices()` and how many there are.
    struct Draw {
        int chunk = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };

    /// Sizes the chunks for `mesh` and forgets everything built.
    void Reset(const engine::DynamicMesh& mesh);
    /// Forgets what was built from the quads that changed (bounds and triangles alike).
    void Changed(const engine::DynamicMesh::Changes& changes);

    /// The chunks with quads that may show in `frustum`, with their triangles at the level the
    /// view needs, in `draws`; those whose triangles were built anew for it, to be uploaded, in
    /// `rebuilt` too. Both lists are cleared first.
    void Select(const engine::DynamicMesh& mesh, const Frustum& frustum, const View& view,
                std::vector<Draw>& draws, std::vector<Draw>& rebuilt);

    /// Every chunk's triangles: chunk c's at [c * kIndicesPerChunk, + its count).
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    /// Writes the triangles of the quads [first, end) of `mesh` at `level` to `out`: every
    /// written quad as it is at level 0, runs joined above; returns the indices written (at most
    /// 6 a quad).
    static int BuildTriangles(const engine::DynamicMesh& mesh, int first, int end, int level,
                              std::uint32_t* out);

private:
    struct Chunk {
        bool boundsKnown = false;
        bool hasQuads = false;
        BoundingSphere bounds;
        // The level the triangles were built at, -1 when they are stale.
        int level = -1;
        int indexCount = 0;
    };

    void Bound(const engine::DynamicMesh& mesh, int chunk);
    static int LevelFor(const BoundingSphere& bounds, const View& view);

    std::vector<Chunk> chunks_;
    std::vector<std::uint32_t> indices_;
};

} // namespace render
