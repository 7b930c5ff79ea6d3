/*
 * Splits a dynamic mesh's quads into fixed groups of slots and works out, for each view, which
 * groups to draw and with which triangles. Select drives it: it bounds a chunk whose ball is
 * unknown, skips one out of view, turns the nearest depth into a detail level and rebuilds the
 * triangles when that level is not the one recorded. Changed only marks chunks stale, so the work
 * waits until one is next seen. Reset must come first, and again when the quad count grows, as it
 * alone sizes the arrays.
 */
#include "render/QuadChunks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace render {

namespace {

using engine::Vector3;
using Mesh = engine::DynamicMesh;

// The code below relies on a quad's vertex order: 0 and 1 are the left and right of its starting
// edge, 2 and 3 those of its ending edge.
constexpr int kV = Mesh::kVerticesPerQuad;
constexpr int kI = Mesh::kIndicesPerQuad;
// The finest joining level's tolerance, metres; each level above takes it 1.41 times (two
// levels double it).
constexpr float kFinestTolerance = 0.0005f;
// Runs joined into one quad are at most this long, which bounds the work of a chunk's build.
constexpr int kMaxRun = 16;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

// Where `point` lies along the segment from `from` (0) to `to` (1), and how far off it.
struct Along {
    float s = 0.0f;
    float offset = 0.0f;
};

// `s` is not clamped, so the caller can tell a point beyond either end. A segment shorter than
// about a micrometre gives s = 0 instead of a division by nearly zero, and the offset is then the
// distance to `from`.
Along Project(const Vector3& point, const Vector3& from, const Vector3& to) {
    const Vector3 segment = to - from;
    const float length2 = segment.SqrMagnitude();
    const float s = length2 > 1e-12f ? Vector3::Dot(point - from, segment) / length2 : 0.0f;
    return {s, (point - (from + segment * s)).Magnitude()};
}

// With 40 at `from`, 80 at `to` and s = 0.25 the expected value is 50, so 47 to 53 pass.
bool ColourNear(engine::Color32 colour, engine::Color32 from, engine::Color32 to, float s) {
    auto near = [s](std::uint8_t c, std::uint8_t a, std::uint8_t b) {
        const float expected = static_cast<float>(a) + (static_cast<float>(b) - a) * s;
        return std::fabs(static_cast<float>(c) - expected) <=
               static_cast<float>(QuadChunks::kColourTolerance);
    };
    return near(colour.r, from.r, to.r) && near(colour.g, from.g, to.g) &&
           near(colour.b, from.b, to.b) && near(colour.a, from.a, to.a);
}

// Whether the quads from `first` along `next` up to `last` can be drawn as one quad from the
// first edge of `first` to the last edge of `last`: every joint between them lies on the joined
// quad's edges, in order, within `tolerance`, in the colour the joined quad gives it there.
bool Joinable(const Mesh& mesh, const std::array<int, QuadChunks::kQuadsPerChunk>& next, int base,
              int first, int last, float tolerance) {
    const auto& p = mesh.positions();
    const auto& c = mesh.colors();
    const Vector3& left0 = p[At(kV * first)];
    const Vector3& right0 = p[At(kV * first + 1)];
    const Vector3& left1 = p[At(kV * last + 2)];
    const Vector3& right1 = p[At(kV * last + 3)];
    float sLeft = 0.0f;
    float sRight = 0.0f;
    // `next` must lead from `first` to `last`, or the walk would step onto -1. The end of `last`
    // is the joined quad's own edge and needs no test.
    for (int joint = first; joint != last; joint = next[At(joint - base)]) {
        const Along left = Project(p[At(kV * joint + 2)], left0, left1);
        const Along right = Project(p[At(kV * joint + 3)], right0, right1);
        // Besides lying near the edge, the joints must advance along it: a strip that doubles back
        // can stay close to the line and still not be one quad.
        if (left.offset > tolerance || right.offset > tolerance || left.s < sLeft ||
            right.s < sRight || left.s > 1.0f || right.s > 1.0f ||
            !ColourNear(c[At(kV * joint + 2)], c[At(kV * first)], c[At(kV * last + 2)], left.s)) {
            return false;
        }
        sLeft = left.s;
        sRight = right.s;
    }
    return true;
}

} // namespace

float QuadChunks::LevelTolerance(int level) {
    // Level 1 allows 0.5 mm, level 3 1 mm and level 16 about 9 cm.
    return level <= 0 ? 0.0f : kFinestTolerance * std::exp2(0.5f * static_cast<float>(level - 1));
}

int QuadChunks::BuildTriangles(const Mesh& mesh, int first, int end, int level,
                               std::uint32_t* out) {
    // The arrays below hold one chunk and are indexed by q - first, hence the cap; the mesh's last
    // chunk may also be partly filled.
    end = std::min({end, first + kQuadsPerChunk, mesh.quadCount()});
    const auto& indices = mesh.indices();
    int written = 0;
    if (level <= 0) {
        for (int q = first; q < end; ++q) {
            if (mesh.HasQuad(q)) {
                std::copy_n(indices.begin() + kI * q, kI, out + written);
                written += kI;
            }
        }
        return written;
    }
    // Within the chunk, the quad that continues each one, where the link still holds: the quad
    // named was not written again since (it ends where this one starts, in the same colour).
    const auto& p = mesh.positions();
    const auto& c = mesh.colors();
    std::array<int, kQuadsPerChunk> next;
    std::array<bool, kQuadsPerChunk> continues{};
    next.fill(-1);
    for (int q = first; q < end; ++q) {
        const int before = mesh.follows()[At(q)];
        // A link counts only from an earlier slot of the same chunk, which rules out loops and
        // joins across chunks. The first quad to claim a predecessor keeps it, so runs are plain
        // chains; a later claimant starts a run of its own.
        if (before < first || before >= q || !mesh.HasQuad(q) || !mesh.HasQuad(before) ||
            next[At(before - first)] != -1 || p[At(kV * before + 2)] != p[At(kV * q)] ||
            p[At(kV * before + 3)] != p[At(kV * q + 1)] ||
            c[At(kV * before + 2)] != c[At(kV * q)]) {
            continue;
        }
        next[At(before - first)] = q;
        continues[At(q - first)] = true;
    }
    const float tolerance = LevelTolerance(level);
    for (int start = first; start < end; ++start) {
        if (!mesh.HasQuad(start) || continues[At(start - first)]) {
            continue;
        }
        // Greedy: the run grows by a quad at a time, and each step tests all its joints again
        // because the joined quad's far edge has moved. The next run starts where this one
        // stopped, so a straight chain of 32 quads becomes two.
        for (int from = start; from != -1;) {
            int to = from;
            for (int run = 1; run < kMaxRun && next[At(to - first)] != -1 &&
                              Joinable(mesh, next, first, from, next[At(to - first)], tolerance);
                 ++run) {
                to = next[At(to - first)];
            }
            const auto a = static_cast<std::uint32_t>(kV * from);
            const auto b = static_cast<std::uint32_t>(kV * to);
            // The mesh's own vertices are reused, so joining changes indices only. Quads 3 to 5
            // give a = 12 and b = 20, hence 12, 22, 13 and 22, 23, 13.
            const std::uint32_t quad[kI] = {a, b + 2, a + 1, b + 2, b + 3, a + 1};
            std::copy_n(quad, kI, out + written);
            written += kI;
            from = next[At(to - first)];
        }
    }
    return written;
}

void QuadChunks::Reset(const Mesh& mesh) {
    const int chunks = (mesh.quadCount() + kQuadsPerChunk - 1) / kQuadsPerChunk;
    chunks_.assign(At(chunks), Chunk{});
    // Each chunk has room for its full detail, so rebuilding one never moves another's triangles.
    indices_.assign(At(chunks) * kIndicesPerChunk, 0u);
}

void QuadChunks::Changed(const Mesh::Changes& changes) {
    for (const Mesh::Range& span : changes.spans) {
        if (span.empty()) {
            continue;
        }
        // The end is exclusive: a span of quads 30 to 64 ends at 65 and touches chunks 0 to 2.
        const int last =
            std::min((span.end() - 1) / kQuadsPerChunk, static_cast<int>(chunks_.size()) - 1);
        for (int chunk = std::max(0, span.first / kQuadsPerChunk); chunk <= last; ++chunk) {
            chunks_[At(chunk)].boundsKnown = false;
            // LevelFor never returns -1, so the next Select that finds the chunk in view rebuilds
            // it.
            chunks_[At(chunk)].level = -1;
        }
    }
}

void QuadChunks::Bound(const Mesh& mesh, int chunk) {
    Chunk& record = chunks_[At(chunk)];
    record.boundsKnown = true;
    record.hasQuads = false;
    Vector3 low;
    Vector3 high;
    const int first = chunk * kQuadsPerChunk;
    const int end = std::min(first + kQuadsPerChunk, mesh.quadCount());
    for (int q = first; q < end; ++q) {
        if (!mesh.HasQuad(q)) {
            continue;
        }
        for (int v = kV * q; v < kV * (q + 1); ++v) {
            const Vector3& point = mesh.positions()[At(v)];
            low = record.hasQuads ? Vector3::Min(low, point) : point;
            high = record.hasQuads ? Vector3::Max(high, point) : point;
            record.hasQuads = true;
        }
    }
    // The ball round the box of all corners: it may be larger than needed, but leaves no vertex
    // outside.
    record.bounds = {(low + high) * 0.5f, (high - low).Magnitude() * 0.5f};
}

int QuadChunks::LevelFor(const BoundingSphere& bounds, const View& view) {
    if (view.pixelsPerMetre <= 0.0f) {
        return 0;
    }
    // The ball's nearest depth: pixels there are the smallest in the chunk.
    const float depth = Vector3::Dot(bounds.centre - view.eye, view.forward) - bounds.radius;
    // The metres that the pixel tolerance covers at that depth. At 1000 pixels per metre and 20 m
    // this is 5 mm, which gives level 7 (4 mm), as level 8 would allow 5.7 mm.
    const float allowed = kPixelTolerance * depth / view.pixelsPerMetre;
    // Written as a negation so that NaN lands here too, along with the negative depth of an eye
    // inside the ball.
    if (!(allowed >= kFinestTolerance)) {
        return 0;
    }
    const int level =
        static_cast<int>(std::floor(2.0f * std::log2(allowed / kFinestTolerance))) + 1;
    return std::min(level, kLevels - 1);
}

void QuadChunks::Select(const Mesh& mesh, const Frustum& frustum, const View& view,
                        std::vector<Draw>& draws, std::vector<Draw>& rebuilt) {
    draws.clear();
    rebuilt.clear();
    for (int chunk = 0; chunk < static_cast<int>(chunks_.size()); ++chunk) {
        Chunk& record = chunks_[At(chunk)];
        if (!record.boundsKnown) {
            Bound(mesh, chunk);
        }
        if (!record.hasQuads || !frustum.MayShow(record.bounds)) {
            continue;
        }
        const int level = LevelFor(record.bounds, view);
        const int firstIndex = chunk * kIndicesPerChunk;
        if (level != record.level) {
            record.level = level;
            record.indexCount =
                BuildTriangles(mesh, chunk * kQuadsPerChunk, (chunk + 1) * kQuadsPerChunk, level,
                               indices_.data() + firstIndex);
            rebuilt.push_back({chunk, firstIndex, record.indexCount});
        }
        if (record.indexCount > 0) {
            draws.push_back({chunk, firstIndex, record.indexCount});
        }
    }
}

} // namespace render
