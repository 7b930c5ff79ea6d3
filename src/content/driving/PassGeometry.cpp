#include "content/driving/PassGeometry.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace content::driving {

using engine::Vector3;

namespace {

// ---- Building triangles ------------------------------------------------------------------------

/// Vertices and per-sub-mesh triangles; each triangle is wound to face the way its vertex
/// normals point.
class GeometryBuilder {
public:
    explicit GeometryBuilder(int subMeshes) : triangles_(static_cast<std::size_t>(subMeshes)) {}

    std::uint32_t Vertex(const Vector3& position, const Vector3& normal) {
        geometry_.positions.push_back(position);
        geometry_.normals.push_back(normal);
        return static_cast<std::uint32_t>(geometry_.positions.size() - 1);
    }

    void Triangle(int subMesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = geometry_.positions;
        const auto& n = geometry_.normals;
        const Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        if (face.SqrMagnitude() < 1e-12f) {
            return;
        }
        auto& list = triangles_[static_cast<std::size_t>(subMesh)];
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) {
            std::swap(b, c);
        }
        list.insert(list.end(), {a, b, c});
    }

    /// Two triangles over corners a, b, c, d taken in order around the quad.
    void Quad(int subMesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(subMesh, a, b, c);
        Triangle(subMesh, a, c, d);
    }

    /// A flat quad of its own four vertices facing `normal`.
    void Face(int subMesh, const std::array<Vector3, 4>& corners, const Vector3& normal) {
        const std::uint32_t a = Vertex(corners[0], normal);
        const std::uint32_t b = Vertex(corners[1], normal);
        const std::uint32_t c = Vertex(corners[2], normal);
        const std::uint32_t d = Vertex(corners[3], normal);
        Quad(subMesh, a, b, c, d);
    }

    engine::MeshGeometry Take() {
        for (const auto& list : triangles_) {
            geometry_.indices.insert(geometry_.indices.end(), list.begin(), list.end());
            geometry_.subMeshCounts.push_back(static_cast<std::uint32_t>(list.size()));
        }
        return std::move(geometry_);
    }

private:
    engine::MeshGeometry geometry_;
    std::vector<std::vector<std::uint32_t>> triangles_;
};

// ---- The road's cross-section ------------------------------------------------------------------

// Offsets from the centre line, left to right: verge, edge line, lane, centre line, lane, edge
// line, verge.
constexpr float kEdgeLine = 0.15f;
constexpr float kCentreLine = 0.15f;
constexpr std::array<float, 8> kColumns = {
    -RoadProfile::kHalfWidth, -RoadProfile::kLaneWidth, -RoadProfile::kLaneWidth + kEdgeLine,
    -0.5f * kCentreLine,      0.5f * kCentreLine,       RoadProfile::kLaneWidth - kEdgeLine,
    RoadProfile::kLaneWidth,  RoadProfile::kHalfWidth,
};
constexpr std::array<int, 7> kStrips = {kVerge,   kMarking, kAsphalt, kMarking,
                                        kAsphalt, kMarking, kVerge};
constexpr int kCentreStrip = 3;
// Dashes of the centre line: so long, then a gap as long.
constexpr float kDash = 6.0f;
// How far the walls below the verges reach down: an embankment on the mountainside, the
// deck's edge on the bridge.
constexpr float kEmbankment = 6.0f;
constexpr float kDeckDepth = 1.2f;

// Guard rails: the beam's band above the road and its thickness; posts every few samples.
constexpr float kBeamLow = 0.45f;
constexpr float kBeamHigh = 0.8f;
constexpr float kBeamThickness = 0.12f;
constexpr float kPostSize = 0.12f;
constexpr int kPostEvery = 3;
// The collider's wall: from below the surface to above any bonnet.
constexpr float kWallLow = -0.5f;
constexpr float kWallHigh = 1.1f;

// Corners of the bay's edge and rail, in degrees about its centre from its right (the arc
// leaves the end line where the circle crosses it).
std::vector<float> BayAngles() {
    const float start = -std::asin(TurningBay::kCentre / TurningBay::kRadius) *
                        engine::Mathf::Rad2Deg; // the circle meets the end line
    std::vector<float> angles;
    const int steps = 30;
    for (int i = 0; i <= steps; ++i) {
        angles.push_back(start + (180.0f - 2.0f * start) * static_cast<float>(i) /
                                     static_cast<float>(steps));
    }
    return angles;
}

Vector3 OnBay(const TurningBay& bay, float radius, float degrees) {
    const float a = degrees * engine::Mathf::Deg2Rad;
    return bay.origin + bay.out * TurningBay::kCentre +
           (bay.side * std::cos(a) + bay.out * std::sin(a)) * radius;
}

void AddBay(GeometryBuilder& builder, const TurningBay& bay) {
    const std::uint32_t centre =
        builder.Vertex(bay.origin + bay.out * TurningBay::kCentre, Vector3::Up);
    std::uint32_t previous = 0;
    bool first = true;
    const std::vector<float> angles = BayAngles();
    for (const float angle : angles) {
        const std::uint32_t rim =
            builder.Vertex(OnBay(bay, TurningBay::kRadius, angle), Vector3::Up);
        if (!first) {
            builder.Triangle(kAsphalt, centre, previous, rim);
        }
        previous = rim;
        first = false;
    }
    // The wedge between the arc's two ends, along the road's end line.
    builder.Triangle(kAsphalt, centre, previous, 1 + centre);
    // Its embankment, all round.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vector3 a = OnBay(bay, TurningBay::kRadius, angles[i]);
        const Vector3 b = OnBay(bay, TurningBay::kRadius, angles[i + 1]);
        const Vector3 normal = (0.5f * (a + b) - (bay.origin + bay.out * TurningBay::kCentre));
        const Vector3 down = Vector3::Down * kEmbankment;
        builder.Face(kVerge, {a, b, b + down, a + down},
                     Vector3{normal.x, 0.0f, normal.z}.Normalized());
    }
}

// The rail line round a bay: from the road's rail on its right, round the far side, to the
// road's rail on its left.
std::vector<Vector3> BayRail(const TurningBay& bay) {
    std::vector<Vector3> line;
    line.push_back(bay.origin + bay.side * RoadProfile::kRailOffset);
    const float radius = TurningBay::kRadius - RoadProfile::kRailInset;
    for (const float angle : BayAngles()) {
        line.push_back(OnBay(bay, radius, angle));
    }
    line.push_back(bay.origin - bay.side * RoadProfile::kRailOffset);
    return line;
}

// A rail along `line`, each point on the surface under it: drawn, or as the collider's walls.
void AddRail(GeometryBuilder& builder, const std::vector<Vector3>& line, bool walls) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector3 a = line[i];
        const Vector3 b = line[i + 1];
        const Vector3 along = b - a;
        const Vector3 side = Vector3::Cross(Vector3::Up, along).Normalized();
        if (side == Vector3::Zero) {
            continue;
        }
        if (walls) {
            // Two faces back to back: a wall to either side.
            for (const Vector3& facing : {side, -side}) {
                builder.Face(kRailSteel,
                             {a + Vector3::Up * kWallLow, b + Vector3::Up * kWallLow,
                              b + Vector3::Up * kWallHigh, a + Vector3::Up * kWallHigh},
                             facing);
            }
            continue;
        }
        const Vector3 half = side * (0.5f * kBeamThickness);
        const Vector3 low = Vector3::Up * kBeamLow;
        const Vector3 high = Vector3::Up * kBeamHigh;
        builder.Face(kRailSteel, {a + half + low, b + half + low, b + half + high, a + half + high},
                     side);
        builder.Face(kRailSteel, {a - half + low, b - half + low, b - half + high, a - half + high},
                     -side);
        builder.Face(kRailTop, {a - half + high, b - half + high, b + half + high, a + half + high},
                     Vector3::Up);
        if (i % kPostEvery == 0) {
            const Vector3 forward = along.Normalized() * (0.5f * kPostSize);
            const Vector3 across = side * (0.5f * kPostSize);
            const Vector3 foot = a + Vector3::Down * 0.3f;
            const Vector3 top = a + Vector3::Up * (kBeamHigh - 0.05f);
            for (const auto& [u, v] : {std::pair{forward, across}, std::pair{across, -forward},
                                       std::pair{-forward, -across}, std::pair{-across, forward}}) {
                // The side of the post facing `u`, spanning from `v` to `-v`.
                builder.Face(kRailSteel, {foot + u + v, foot + u - v, top + u - v, top + u + v},
                             u.Normalized());
            }
        }
    }
}

// ---- The terrain
// ---------------------------------------------------------------------------------

constexpr float kTerrainCell = 12.0f;
// Cells along a side of a terrain tile (480 m): small enough that the camera's view leaves
// most tiles out, large enough to keep the draw calls few (each costs a software rasteriser
// about as much as the triangles it saves).
constexpr int kTerrainTileCells = 40;
constexpr float kTerrainMargin = 420.0f;
// Near the road the ground keeps below it: within this of any centre-line point (the road's
// half-width and a cell's diagonal, so that no triangle reaches over the road).
constexpr float kClearRadius = RoadProfile::kHalfWidth + 1.5f * kTerrainCell;
constexpr float kClearDepth = 0.4f;
// How deep the gorge under the bridge falls below the deck, and how far it runs either side.
constexpr float kGorgeDepth = 32.0f;
constexpr float kGorgeReach = 320.0f;
// Trees stand no nearer than this to any point of the road's centre line, in plan: past the
// rails with room for the widest crown, and clear of the bridge's deck above the gorge.
constexpr float kTreeClearance = RoadProfile::kHalfWidth + 6.0f;
// The share of the cells of the thickest wood that hold a tree.
constexpr float kTreesPerCell = 0.8f;

float Hash(int x, int z) {
    auto h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13u)) * 1274126177u;
    return static_cast<float>(h ^ (h >> 16u)) / static_cast<float>(0xffffffffu);
}

// Smooth value noise in [0, 1] with features `scale` metres across.
float Noise(float x, float z, float scale) {
    const float fx = x / scale;
    const float fz = z / scale;
    const int ix = static_cast<int>(std::floor(fx));
    const int iz = static_cast<int>(std::floor(fz));
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float tx = smooth(fx - static_cast<float>(ix));
    const float tz = smooth(fz - static_cast<float>(iz));
    const float a = Hash(ix, iz) + (Hash(ix + 1, iz) - Hash(ix, iz)) * tx;
    const float b = Hash(ix, iz + 1) + (Hash(ix + 1, iz + 1) - Hash(ix, iz + 1)) * tx;
    return a + (b - a) * tz;
}

/// The bridge's span: its middle, its level axis, half its length and its deck's height there.
struct Span {
    Vector3 middle;
    Vector3 axis;
    Vector3 across;
    float halfLength = 0.0f;
    bool exists = false;
};

Span BridgeSpan(const PassRoad& road) {
    Span span;
    const RoadSample* first = nullptr;
    const RoadSample* last = nullptr;
    for (const RoadSample& sample : road.samples) {
        if (sample.bed == RoadBed::Bridge) {
            first = first != nullptr ? first : &sample;
            last = &sample;
        }
    }
    if (first == nullptr || first == last) {
        return span;
    }
    const Vector3 chord = last->position - first->position;
    span.middle = 0.5f * (first->position + last->position);
    span.axis = Vector3{chord.x, 0.0f, chord.z}.Normalized();
    span.across = Vector3::Cross(Vector3::Up, span.axis);
    span.halfLength = 0.5f * Vector3{chord.x, 0.0f, chord.z}.Magnitude();
    span.exists = true;
    return span;
}

// The gorge's floor under a point, or +infinity away from the gorge.
float GorgeFloor(const Span& span, const Vector3& point) {
    if (!span.exists) {
        return std::numeric_limits<float>::infinity();
    }
    const Vector3 offset = point - span.middle;
    const float t = Vector3::Dot(offset, span.axis) / span.halfLength;
    const float lateral = std::abs(Vector3::Dot(offset, span.across));
    if (std::abs(t) >= 1.0f || lateral >= kGorgeReach) {
        return std::numeric_limits<float>::infinity();
    }
    const float fade = 1.0f - lateral / kGorgeReach;
    return span.middle.y - kGorgeDepth * (1.0f - t * t) * std::sqrt(fade);
}

/// The road's points bucketed on a level grid, for the points near a place.
class SampleGrid {
public:
    SampleGrid(const PassRoad& road, float cell) : road_(road), cell_(cell) {
        for (int i = 0; i < static_cast<int>(road.samples.size()); ++i) {
            const Vector3& p = road.samples[static_cast<std::size_t>(i)].position;
            buckets_[Key(Cell(p.x), Cell(p.z))].push_back(i);
        }
    }

    /// The lowest road height among the points within `radius` (level distance) of `point`,
    /// or +infinity with none.
    float LowestWithin(const Vector3& point, float radius) const {
        float lowest = std::numeric_limits<float>::infinity();
        const int reach = static_cast<int>(std::ceil(radius / cell_));
        const int cx = Cell(point.x);
        const int cz = Cell(point.z);
        for (int x = cx - reach; x <= cx + reach; ++x) {
            for (int z = cz - reach; z <= cz + reach; ++z) {
                const auto found = buckets_.find(Key(x, z));
                if (found == buckets_.end()) {
                    continue;
                }
                for (const int i : found->second) {
                    const Vector3& p = road_.samples[static_cast<std::size_t>(i)].position;
                    const float dx = p.x - point.x;
                    const float dz = p.z - point.z;
                    if (dx * dx + dz * dz <= radius * radius) {
                        lowest = std::min(lowest, p.y);
                    }
                }
            }
        }
        return lowest;
    }

private:
    int Cell(float v) const { return static_cast<int>(std::floor(v / cell_)); }
    static std::int64_t Key(int x, int z) {
        return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
    }

    const PassRoad& road_;
    float cell_;
    std::unordered_map<std::int64_t, std::vector<int>> buckets_;
};

} // namespace

// ---- Turning bays ------------------------------------------------------------------------------

TurningBay TurningBay::At(const PassRoad& road, bool atStart) {
    const RoadSample& end = atStart ? road.samples.front() : road.samples.back();
    TurningBay bay;
    bay.origin = end.position;
    const Vector3 forward = Vector3::Cross(end.right, Vector3::Up).Normalized();
    bay.out = atStart ? -forward : forward;
    bay.side = Vector3::Cross(Vector3::Up, bay.out);
    return bay;
}

std::vector<Vector3> TurningBay::LoopLane() const {
    const float lane = 0.5f * RoadProfile::kLaneWidth;
    std::vector<Vector3> points = {origin + side * lane, origin + side * lane + out * 3.0f};
    for (float angle = -50.0f; angle <= 230.0f + 1e-3f; angle += 20.0f) {
        points.push_back(OnBay(*this, kLoopRadius, angle));
    }
    points.push_back(origin - side * lane + out * 3.0f);
    points.push_back(origin - side * lane);
    return points;
}

// ---- Chunks ------------------------------------------------------------------------------------

engine::MeshGeometry RoadChunk(const PassRoad& road, int first, int last) {
    GeometryBuilder builder(kRoadSubMeshCount);
    const int count = static_cast<int>(road.samples.size());
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    constexpr auto kSurface = static_cast<std::uint32_t>(kColumns.size());
    // Per sample: the surface's columns, then the top and foot of the wall on either side.
    constexpr std::uint32_t kPerSample = kSurface + 4;
    for (int i = first; i <= last; ++i) {
        const RoadSample& sample = road.samples[static_cast<std::size_t>(i)];
        const Vector3 up = Vector3::Cross(sample.forward, sample.right).Normalized();
        for (const float offset : kColumns) {
            builder.Vertex(sample.position + sample.right * offset, up);
        }
        const float depth = sample.bed == RoadBed::Bridge ? kDeckDepth : kEmbankment;
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 edge = sample.position + sample.right * (side * RoadProfile::kHalfWidth);
            builder.Vertex(edge, sample.right * side);
            builder.Vertex(edge + Vector3::Down * depth, sample.right * side);
        }
        if (i == first) {
            continue;
        }
        const auto here = static_cast<std::uint32_t>(i - first) * kPerSample;
        const std::uint32_t before = here - kPerSample;
        const bool dash =
            std::fmod(road.samples[static_cast<std::size_t>(i - 1)].s, 2.0f * kDash) < kDash;
        for (std::uint32_t strip = 0; strip < kStrips.size(); ++strip) {
            int subMesh = kStrips[strip];
            if (strip == kCentreStrip && !dash) {
                subMesh = kAsphalt;
            }
            builder.Quad(subMesh, before + strip, here + strip, here + strip + 1,
                         before + strip + 1);
        }
        for (const std::uint32_t wall : {kSurface, kSurface + 2}) {
            builder.Quad(kVerge, before + wall, here + wall, here + wall + 1, before + wall + 1);
        }
    }
    if (first == 0) {
        AddBay(builder, TurningBay::At(road, true));
    }
    if (last == count - 1) {
        AddBay(builder, TurningBay::At(road, false));
    }
    return builder.Take();
}

engine::MeshGeometry RailChunk(const PassRoad& road, int first, int last, bool walls) {
    GeometryBuilder builder(kRailSubMeshCount);
    const int count = static_cast<int>(road.samples.size());
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    for (const float side : {-1.0f, 1.0f}) {
        std::vector<Vector3> line;
        for (int i = first; i <= last; ++i) {
            const RoadSample& sample = road.samples[static_cast<std::size_t>(i)];
            line.push_back(sample.position + sample.right * (side * RoadProfile::kRailOffset));
        }
        AddRail(builder, line, walls);
    }
    if (first == 0) {
        AddRail(builder, BayRail(TurningBay::At(road, true)), walls);
    }
    if (last == count - 1) {
        AddRail(builder, BayRail(TurningBay::At(road, false)), walls);
    }
    return builder.Take();
}

// ---- Terrain -----------------------------------------------------------------------------------

TerrainField MakeTerrain(const PassRoad& road) {
    Vector3 low{std::numeric_limits<float>::max(), 0.0f, std::numeric_limits<float>::max()};
    Vector3 high{std::numeric_limits<float>::lowest(), 0.0f, std::numeric_limits<float>::lowest()};
    for (const RoadSample& sample : road.samples) {
        low = Vector3::Min(low, sample.position);
        high = Vector3::Max(high, sample.position);
    }
    low -= Vector3{kTerrainMargin, 0.0f, kTerrainMargin};
    high += Vector3{kTerrainMargin, 0.0f, kTerrainMargin};
    TerrainField field;
    field.originX = low.x;
    field.originZ = low.z;
    field.cell = kTerrainCell;
    field.columns = static_cast<int>(std::ceil((high.x - low.x) / kTerrainCell));
    field.rows = static_cast<int>(std::ceil((high.z - low.z) / kTerrainCell));

    // Every tenth point of the road (20 m apart), for the broad shape of the ground.
    std::vector<Vector3> coarse;
    for (std::size_t i = 0; i < road.samples.size(); i += 10) {
        coarse.push_back(road.samples[i].position);
    }
    const SampleGrid near(road, kClearRadius);
    const Span span = BridgeSpan(road);

    field.heights.reserve(static_cast<std::size_t>((field.columns + 1) * (field.rows + 1)));
    for (int r = 0; r <= field.rows; ++r) {
        for (int c = 0; c <= field.columns; ++c) {
            const Vector3 point{low.x + kTerrainCell * static_cast<float>(c), 0.0f,
                                low.z + kTerrainCell * static_cast<float>(r)};
            // The road's height nearby, weighted by closeness, and the distance to the road.
            float weights = 0.0f;
            float weighted = 0.0f;
            float nearest = std::numeric_limits<float>::max();
            for (const Vector3& p : coarse) {
                const float dx = p.x - point.x;
                const float dz = p.z - point.z;
                const float d2 = dx * dx + dz * dz;
                nearest = std::min(nearest, d2);
                const float w = 1.0f / (d2 * d2 + 1.0f);
                weights += w;
                weighted += w * p.y;
            }
            const float distance = std::sqrt(nearest);
            const float rise = 0.3f * std::max(0.0f, distance - 30.0f);
            const float rough =
                engine::Mathf::Clamp01((distance - 30.0f) / 170.0f) *
                (45.0f * Noise(point.x, point.z, 160.0f) + 15.0f * Noise(point.x, point.z, 55.0f));
            float height = weighted / weights + rise + rough - 3.0f;
            height = std::min(height, near.LowestWithin(point, kClearRadius) - kClearDepth);
            height = std::min(height, GorgeFloor(span, point));
            field.heights.push_back(height);
        }
    }
    return field;
}

float TerrainField::At(int c, int r) const {
    c = std::clamp(c, 0, columns);
    r = std::clamp(r, 0, rows);
    return heights[static_cast<std::size_t>(r * (columns + 1) + c)];
}

float TerrainField::HeightAt(float x, float z) const {
    const float fx = std::clamp((x - originX) / cell, 0.0f, static_cast<float>(columns));
    const float fz = std::clamp((z - originZ) / cell, 0.0f, static_cast<float>(rows));
    const int c = std::min(static_cast<int>(fx), columns - 1);
    const int r = std::min(static_cast<int>(fz), rows - 1);
    const float tx = fx - static_cast<float>(c);
    const float tz = fz - static_cast<float>(r);
    // The cell's two triangles, split along the diagonal from (c, r) to (c + 1, r + 1).
    const float h00 = At(c, r);
    const float h11 = At(c + 1, r + 1);
    if (tx >= tz) {
        return h00 + (At(c + 1, r) - h00) * tx + (h11 - At(c + 1, r)) * tz;
    }
    return h00 + (At(c, r + 1) - h00) * tz + (h11 - At(c, r + 1)) * tx;
}

Vector3 TerrainField::NormalAt(int c, int r) const {
    const float dx = At(c + 1, r) - At(c - 1, r);
    const float dz = At(c, r + 1) - At(c, r - 1);
    return Vector3{-dx, 2.0f * cell, -dz}.Normalized();
}

std::vector<engine::MeshGeometry> TerrainTiles(const TerrainField& field) {
    const int columns = field.columns;
    const int rows = field.rows;
    const auto at = [&](int c, int r) { return field.At(c, r); };
    // Tiles share their edge points, and each point's normal comes from the whole field, so
    // neighbouring tiles meet without a crack or a seam in the shading.
    std::vector<engine::MeshGeometry> tiles;
    for (int r0 = 0; r0 < rows; r0 += kTerrainTileCells) {
        for (int c0 = 0; c0 < columns; c0 += kTerrainTileCells) {
            const int r1 = std::min(rows, r0 + kTerrainTileCells);
            const int c1 = std::min(columns, c0 + kTerrainTileCells);
            GeometryBuilder builder(kTerrainSubMeshCount);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    builder.Vertex({field.originX + kTerrainCell * static_cast<float>(c), at(c, r),
                                    field.originZ + kTerrainCell * static_cast<float>(r)},
                                   field.NormalAt(c, r));
                }
            }
            const auto index = [&](int c, int r) {
                return static_cast<std::uint32_t>((r - r0) * (c1 - c0 + 1) + (c - c0));
            };
            for (int r = r0; r < r1; ++r) {
                for (int c = c0; c < c1; ++c) {
                    const float steepest = std::max({std::abs(at(c + 1, r) - at(c, r)),
                                                     std::abs(at(c, r + 1) - at(c, r)),
                                                     std::abs(at(c + 1, r + 1) - at(c, r + 1)),
                                                     std::abs(at(c + 1, r + 1) - at(c + 1, r))});
                    const int subMesh =
                        steepest > 0.8f * kTerrainCell ? kTerrainRock : kTerrainSlope;
                    builder.Quad(subMesh, index(c, r), index(c, r + 1), index(c + 1, r + 1),
                                 index(c + 1, r));
                }
            }
            tiles.push_back(builder.Take());
        }
    }
    return tiles;
}

std::vector<engine::Color> TerrainColors(const engine::MeshGeometry& tile, bool winter) {
    std::vector<engine::Color> colors;
    colors.reserve(tile.positions.size());
    const auto mix = [](const engine::Color& a, const engine::Color& b, float t) {
        return engine::Color::Lerp(a, b, engine::Mathf::Clamp01(t));
    };
    const auto smooth = [](float from, float to, float v) {
        const float t = engine::Mathf::Clamp01((v - from) / (to - from));
        return t * t * (3.0f - 2.0f * t);
    };
    for (std::size_t i = 0; i < tile.positions.size(); ++i) {
        const Vector3& p = tile.positions[i];
        const float flat = i < tile.normals.size() ? tile.normals[i].y : 1.0f;
        const float broad = Noise(p.x, p.z, 70.0f);
        const float patch = Noise(p.x + 311.0f, p.z - 173.0f, 17.0f);
        const float fine = Noise(p.x - 57.0f, p.z + 91.0f, 6.0f);
        const float shade = 0.8f + 0.3f * patch + 0.14f * fine;
        // Bare rock where it is steep; a little steeper still in winter before the snow lets go.
        const float rocky = winter ? 1.0f - smooth(0.66f, 0.8f, flat + 0.08f * (patch - 0.5f))
                                   : 1.0f - smooth(0.72f, 0.84f, flat + 0.08f * (patch - 0.5f));
        const engine::Color rock =
            mix({0.55f, 0.53f, 0.5f, 1.0f}, {0.66f, 0.59f, 0.5f, 1.0f}, broad) * shade;
        engine::Color ground;
        if (winter) {
            // Snow, a shade bluer where it lies thin over the rock.
            ground = mix({0.95f, 0.96f, 0.99f, 1.0f}, {0.84f, 0.88f, 0.95f, 1.0f},
                         0.6f * patch + 0.5f * (1.0f - smooth(0.8f, 0.95f, flat)));
        } else {
            // Meadow from lush to sun-dried; higher up and below the crags it gives way to scree,
            // and the highest gentle ground keeps a few patches of old snow.
            const engine::Color grass =
                mix({0.2f, 0.37f, 0.13f, 1.0f}, {0.5f, 0.5f, 0.24f, 1.0f}, 1.6f * broad - 0.4f) *
                shade;
            const engine::Color scree =
                mix({0.56f, 0.53f, 0.48f, 1.0f}, {0.47f, 0.45f, 0.42f, 1.0f}, fine) *
                (0.9f + 0.15f * patch);
            const float screeShare = std::max(
                smooth(0.9f, 0.8f, flat) * (0.4f + 0.8f * patch),
                smooth(kTreeLine + 20.0f, kTreeLine + 90.0f, p.y + 40.0f * (broad - 0.5f)));
            ground = mix(grass, scree, screeShare);
            const float snow = smooth(kSnowLine, kSnowLine + 25.0f, p.y + 50.0f * (patch - 0.5f)) *
                               smooth(0.85f, 0.95f, flat);
            ground = mix(ground, {0.93f, 0.94f, 0.96f, 1.0f}, snow);
        }
        engine::Color color = mix(ground, rock, rocky);
        color.a = 1.0f;
        colors.push_back(color);
    }
    return colors;
}

std::vector<Tree> PassTrees(const PassRoad& road, const TerrainField& field) {
    std::vector<Tree> trees;
    const SampleGrid near(road, kTreeClearance);
    const std::array<TurningBay, 2> bays{TurningBay::At(road, true), TurningBay::At(road, false)};
    for (int r = 1; r < field.rows; ++r) {
        for (int c = 1; c < field.columns; ++c) {
            // Woods in patches, thinning toward the tree line; at most one tree a cell.
            const float x0 = field.originX + field.cell * static_cast<float>(c);
            const float z0 = field.originZ + field.cell * static_cast<float>(r);
            const float roll = Hash(c * 7 + 3, r * 13 + 5);
            const float wood = Noise(x0 - 1234.0f, z0 + 777.0f, 90.0f);
            const float height = field.At(c, r);
            const float thinning =
                engine::Mathf::Clamp01((kTreeLine - height) / 40.0f) * (1.6f * wood - 0.35f);
            if (roll >= thinning * kTreesPerCell) {
                continue;
            }
            if (field.NormalAt(c, r).y < 0.8f) {
                continue; // too steep to root
            }
            const float x = x0 + field.cell * (Hash(c + 91, r - 17) - 0.5f);
            const float z = z0 + field.cell * (Hash(c - 33, r + 71) - 0.5f);
            const Vector3 foot{x, field.HeightAt(x, z), z};
            // Clear of the road, its rails and the bridge's deck: no road point near in plan.
            if (std::isfinite(near.LowestWithin(foot, kTreeClearance)) ||
                std::any_of(bays.begin(), bays.end(), [&](const TurningBay& bay) {
                    const Vector3 middle = bay.origin + bay.out * TurningBay::kCentre;
                    const float dx = middle.x - x;
                    const float dz = middle.z - z;
                    const float reach =
                        TurningBay::kRadius + kTreeClearance - RoadProfile::kHalfWidth;
                    return dx * dx + dz * dz < reach * reach;
                })) {
                continue;
            }
            Tree tree;
            tree.base = foot;
            tree.height = 7.0f + 7.0f * Hash(c + 5, r + 9);
            tree.yaw = 360.0f * Hash(c - 2, r - 8);
            tree.shade = Hash(c + 40, r - 40);
            tree.dense = Hash(c * 3 + 1, r * 5 + 2) < 0.5f;
            trees.push_back(tree);
        }
    }
    return trees;
}

std::vector<Pier> BridgePiers(const PassRoad& road) {
    std::vector<Pier> piers;
    const Span span = BridgeSpan(road);
    if (!span.exists) {
        return piers;
    }
    constexpr float kPierSpacing = 40.0f;
    float next = -1.0f;
    for (const RoadSample& sample : road.samples) {
        if (sample.bed != RoadBed::Bridge) {
            continue;
        }
        if (next < 0.0f) {
            next = sample.s + kPierSpacing;
            continue;
        }
        if (sample.s < next) {
            continue;
        }
        next += kPierSpacing;
        const float floor = GorgeFloor(span, sample.position);
        if (!std::isfinite(floor)) {
            continue;
        }
        const float top = sample.position.y - kDeckDepth;
        piers.push_back({{sample.position.x, floor - 2.0f, sample.position.z},
                         top - floor + 2.0f,
                         sample.heading});
    }
    return piers;
}

} // namespace content::driving
