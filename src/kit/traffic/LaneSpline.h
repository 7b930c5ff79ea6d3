#pragma once

#include "engine/math/Vector3.h"

#include <cstddef>
#include <vector>

namespace kit::traffic {

/// One lane's centre line: a centripetal Catmull-Rom spline through control points,
/// re-parameterised by arc length, so that `s` is the exact distance along the lane in metres.
///
/// The centripetal form never makes cusps or loops inside a segment, whatever the spacing of
/// the points. Open splines run from the first point to the last; closed ones also join the
/// last to the first and `s` wraps around.
class LaneSpline {
public:
    /// Spacing of the polyline kept for nearest-point queries, in metres.
    static constexpr float kSampleSpacing = 1.0f;
    /// Longest lane accepted, in metres.
    static constexpr float kMaxLength = 200000.0f;

    /// Where the last look-up on this lane landed. A car that keeps one and passes it to each
    /// look-up of its own lane is found in constant time while it drives on; a cursor from
    /// another lane, or from far away, only costs a search. Results never depend on it.
    struct Cursor {
        std::size_t span = 0;
    };

    /// An empty spline of length 0 (no lane).
    LaneSpline() = default;
    /// Throws std::invalid_argument with fewer than two distinct points (three for a closed
    /// one), a non-finite coordinate, or a lane longer than `kMaxLength`. Consecutive points
    /// closer than 1 mm are merged.
    LaneSpline(std::vector<engine::Vector3> points, bool closed);

    /// Arc length in metres.
    float Length() const { return static_cast<float>(length_); }
    bool closed() const { return closed_; }
    bool empty() const { return segments_.empty(); }
    const std::vector<engine::Vector3>& controlPoints() const { return points_; }

    /// `s` wrapped into [0, Length()) on a closed spline, clamped to [0, Length()] on an open one.
    float Wrap(float s) const;

    /// The point at distance `s` along the lane (wrapped or clamped as `Wrap` says).
    engine::Vector3 Position(float s) const;
    engine::Vector3 Position(float s, Cursor& cursor) const;
    /// Unit direction of travel at `s`.
    engine::Vector3 Tangent(float s) const;
    engine::Vector3 Tangent(float s, Cursor& cursor) const;
    /// Position and unit tangent at `s` in one look-up.
    void Pose(float s, engine::Vector3& position, engine::Vector3& tangent) const;
    void Pose(float s, engine::Vector3& position, engine::Vector3& tangent, Cursor& cursor) const;
    /// Curvature at `s` in 1/m (0 on a straight).
    float Curvature(float s) const;

    /// The distance along the lane of the lane point nearest to `point`, to about a centimetre.
    /// Searched coarse to fine over the whole lane: where two stretches of the lane pass within
    /// a few metres of the point at nearly the same distance, it may pick the other one.
    float Project(const engine::Vector3& point) const;
    /// The same, searching only within `window` metres of `guess` (cheap; for tracking a car).
    float ProjectNear(const engine::Vector3& point, float guess, float window) const;

    /// Smallest box around the lane (from its sample polyline).
    const engine::Vector3& boundsMin() const { return boundsMin_; }
    const engine::Vector3& boundsMax() const { return boundsMax_; }

private:
    struct Vec {
        double x = 0.0, y = 0.0, z = 0.0;
    };
    // One segment as a cubic a·u³ + b·u² + c·u + d for u in [0, 1].
    struct Segment {
        Vec a, b, c, d;
    };
    struct Locus {
        std::size_t segment = 0;
        double u = 0.0;
    };
    // The slopes of u against s at both ends of a table span, scaled to the span (1 where the
    // curve keeps an even pace), for the cubic that inverts the arc length; `cubic` is false
    // where that cubic is not exact enough and Newton finds u instead.
    struct SpanSlopes {
        double start = 1.0, end = 1.0;
        bool cubic = false;
    };

    static constexpr int kSubdivisions = 16; // arc-length table entries per segment
    // `Project` first looks at every kCoarseStride-th sample; a box around each run of
    // kCoarseRun of those lets it pass over the runs that cannot hold a nearer one.
    static constexpr std::ptrdiff_t kCoarseStride = 8;
    static constexpr std::ptrdiff_t kCoarseRun = 16;
    struct Box {
        engine::Vector3 min, max;
    };

    void Build();
    std::size_t SpanAt(double s, Cursor& cursor) const;
    Locus Locate(double s, Cursor& cursor) const;
    Locus LocateByCubic(std::size_t span, double s) const;
    Locus LocateByNewton(std::size_t span, double s) const;
    Vec PointAt(const Locus& at) const;
    Vec DerivativeAt(const Locus& at) const;
    double SpeedAt(std::size_t segment, double u) const;
    double ArcLength(std::size_t segment, double u0, double u1) const;
    double ClampOrWrap(double s) const;
    float ProjectRange(const engine::Vector3& point, std::ptrdiff_t first,
                       std::ptrdiff_t last) const;

    std::vector<engine::Vector3> points_;
    bool closed_ = false;
    std::vector<Segment> segments_;
    // Cumulative arc length at u = i / kSubdivisions of each segment, plus the total at the end.
    std::vector<double> table_;
    std::vector<SpanSlopes> slopes_; // one per span of the table
    double length_ = 0.0;
    std::vector<engine::Vector3> samples_; // every kSampleSpacing metres (and the end)
    std::vector<Box> coarseRuns_;
    engine::Vector3 boundsMin_;
    engine::Vector3 boundsMax_;
};

} // namespace kit::traffic
