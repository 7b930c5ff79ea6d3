/*
 * Turns control points into a smooth curve that is addressed by distance travelled in metres, and
 * finds the distance along it that lies nearest a given point. The constructor cleans the points
 * and builds everything once: cubic segments, a table of arc lengths, look-up slopes and evenly
 * spaced samples. Position, direction and curvature queries turn a distance into a segment and its
 * parameter u, then evaluate the cubic there. Projection works on the samples instead. Queries
 * leave the spline unchanged; the only state they carry on is a cursor held by the caller, which
 * speeds up the next look-up.
 */
#include "kit/traffic/LaneSpline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kit::traffic {

using engine::Vector3;

namespace {

// Building is done in doubles, because arc lengths add up over a whole lane and the look-up check
// compares points to within micrometres.
struct V {
    double x = 0.0, y = 0.0, z = 0.0;
};

V Of(const Vector3& p) {
    return {p.x, p.y, p.z};
}
// Takes whatever has x, y and z, such as the Vec that PointAt returns.
template <class Xyz>
V Of(const Xyz& p) {
    return {p.x, p.y, p.z};
}
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V operator*(V a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double Norm(V a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// Metres: how far the cubic look-up of a span may put a point from where Newton puts it.
constexpr double kCubicTolerance = 2e-6;

// Five-point Gauss-Legendre rule on [-1, 1].
constexpr std::array<double, 5> kNodes{0.0, -0.5384693101056831, 0.5384693101056831,
                                       -0.9061798459386640, 0.9061798459386640};
// Each weight belongs to the node at the same index. They add up to 2, the width of [-1, 1], so
// ArcLength scales the sum by half its interval.
constexpr std::array<double, 5> kWeights{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                         0.2369268850561891, 0.2369268850561891};

} // namespace

// Throws std::invalid_argument for a coordinate that is not finite, for too few points left after
// near-duplicates are dropped, and, through Build, for a lane that is too long. Neighbouring
// points that remain are at least about a millimetre apart, so no segment starts from a zero
// chord.
LaneSpline::LaneSpline(std::vector<Vector3> points, bool closed) : closed_(closed) {
    for (const Vector3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            throw std::invalid_argument("LaneSpline: a control point is not finite");
        }
        // Measured from the last point kept, not the last one read, so tiny steps add up: of
        // points at 0, 0.6 and 1.2 mm the first and third stay.
        if (points_.empty() || Vector3::Distance(points_.back(), p) >= 1e-3f) {
            points_.push_back(p);
        }
    }
    if (closed_ && points_.size() > 1 &&
        Vector3::Distance(points_.front(), points_.back()) < 1e-3f) {
        points_.pop_back(); // a closed loop given with its first point repeated at the end
    }
    if (points_.size() < (closed_ ? 3u : 2u)) {
        throw std::invalid_argument(closed_
                                        ? "LaneSpline: a closed lane needs three distinct points"
                                        : "LaneSpline: a lane needs two distinct points");
    }
    Build();
}

// The order matters, as each stage reads the one before: the table integrates the segments, the
// slopes need the finished table, and the samples are placed through Locate, which needs segments,
// table, length and slopes. An open lane has one segment fewer than points; a closed one has an
// extra segment back to the start.
void LaneSpline::Build() {
    const std::size_t n = points_.size();
    const std::size_t count = closed_ ? n : n - 1;
    const auto point = [&](std::ptrdiff_t i) -> V {
        const auto size = static_cast<std::ptrdiff_t>(n);
        if (closed_) {
            // The double modulo brings negative indices into range: with four points, -1 becomes
            // 3.
            return Of(points_[static_cast<std::size_t>(((i % size) + size) % size)]);
        }
        // Open ends continue straight: the phantom point mirrors the neighbour.
        if (i < 0) {
            return Of(points_[0]) * 2.0 - Of(points_[1]);
        }
        if (i >= size) {
            return Of(points_[n - 1]) * 2.0 - Of(points_[n - 2]);
        }
        return Of(points_[static_cast<std::size_t>(i)]);
    };

    segments_.clear();
    segments_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::ptrdiff_t>(i);
        const V p0 = point(k - 1), p1 = point(k), p2 = point(k + 1), p3 = point(k + 2);
        // Centripetal knot intervals: the square root of the chord lengths.
        const double d0 = std::max(std::sqrt(Norm(p1 - p0)), 1e-6);
        const double d1 = std::max(std::sqrt(Norm(p2 - p1)), 1e-6);
        const double d2 = std::max(std::sqrt(Norm(p3 - p2)), 1e-6);
        // Tangents at p1 and p2 per unit of knot interval. The next segment computes the same
        // tangent at the point they share, so the direction runs on without a kink, although the
        // pace in u may change there.
        const V t1 =
            (p1 - p0) * (1.0 / d0) - (p2 - p0) * (1.0 / (d0 + d1)) + (p2 - p1) * (1.0 / d1);
        const V t2 =
            (p2 - p1) * (1.0 / d1) - (p3 - p1) * (1.0 / (d1 + d2)) + (p3 - p2) * (1.0 / d2);
        // Scaling by d1 converts the tangents to a parameter u that runs from 0 to 1 over this
        // segment.
        const V m1 = t1 * d1;
        const V m2 = t2 * d1;
        Segment seg;
        // Hermite form rewritten as a·u³ + b·u² + c·u + d: u = 0 gives p1, and at u = 1 the terms
        // add up to p2.
        const V a = p1 * 2.0 - p2 * 2.0 + m1 + m2;
        const V b = p2 * 3.0 - p1 * 3.0 - m1 * 2.0 - m2;
        seg.a = {a.x, a.y, a.z};
        seg.b = {b.x, b.y, b.z};
        seg.c = {m1.x, m1.y, m1.z};
        seg.d = {p1.x, p1.y, p1.z};
        segments_.push_back(seg);
    }

    table_.clear();
    table_.reserve(count * kSubdivisions + 1);
    double total = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        for (int j = 0; j < kSubdivisions; ++j) {
            // Entry k is the distance at the start of span k, where k = i * kSubdivisions + j. The
            // look-ups recover segment and u from k by division and remainder, so this layout must
            // not change on its own. The total at the end closes the final span.
            table_.push_back(total);
            total += ArcLength(i, static_cast<double>(j) / kSubdivisions,
                               static_cast<double>(j + 1) / kSubdivisions);
        }
    }
    table_.push_back(total);
    // Written as a negation so that a NaN total is rejected too.
    if (!(total <= static_cast<double>(kMaxLength))) {
        throw std::invalid_argument("LaneSpline: a lane longer than 200 km");
    }
    length_ = total;

    // Where the curve keeps an even pace, u against s within a span is close to the cubic with
    // the right values and slopes at both ends, which costs no square root. Each span is checked
    // against Newton at build time and keeps Newton where the cubic is off by more than
    // kCubicTolerance (tight bends between far-apart points, a curve that nearly stops).
    const double step = 1.0 / kSubdivisions;
    slopes_.assign(table_.size() - 1, SpanSlopes{});
    for (std::size_t k = 0; k < slopes_.size(); ++k) {
        const std::size_t segment = k / kSubdivisions;
        const double u0 = static_cast<double>(k % kSubdivisions) * step;
        const double span = table_[k + 1] - table_[k];
        const double start = SpeedAt(segment, u0);
        const double end = SpeedAt(segment, u0 + step);
        // A span without length, or one where the curve nearly stops at an end, would divide by
        // about zero below, so its entry stays as assigned above.
        if (!(span > 0.0) || start < 1e-9 || end < 1e-9) {
            continue;
        }
        SpanSlopes& slope = slopes_[k];
        // Slope of the share of u covered against the share of distance covered. At an even pace
        // span equals speed times step, so both slopes are 1 and the cubic becomes a straight
        // line.
        slope.start = span / step / start;
        slope.end = span / step / end;
        // Slopes up to 3 keep the cubic from turning back.
        slope.cubic = slope.start <= 3.0 && slope.end <= 3.0;
        // LocateByCubic reads this entry, so both slopes have to be stored before the check. The
        // span's ends need no test, since the cubic meets them exactly.
        for (const double t : {0.25, 0.5, 0.75}) {
            if (!slope.cubic) {
                break;
            }
            const double at = table_[k] + t * span;
            const V cubic = Of(PointAt(LocateByCubic(k, at)));
            const V newton = Of(PointAt(LocateByNewton(k, at)));
            slope.cubic = Norm(cubic - newton) <= kCubicTolerance;
        }
    }

    // Rounding up keeps samples no farther apart than kSampleSpacing along the curve: a lane of
    // 2.5 spacings gets 3 spans and 4 samples. ProjectRange relies on this even division. On a
    // closed lane the final sample lands on the start again, so the last span closes the loop.
    const auto steps = static_cast<std::size_t>(
        std::max(1.0, std::ceil(length_ / static_cast<double>(kSampleSpacing))));
    samples_.clear();
    samples_.reserve(steps + 1);
    boundsMin_ = Vector3(engine::Mathf::Infinity, engine::Mathf::Infinity, engine::Mathf::Infinity);
    boundsMax_ = -boundsMin_;
    Cursor cursor;
    for (std::size_t j = 0; j <= steps; ++j) {
        const double s = length_ * static_cast<double>(j) / static_cast<double>(steps);
        const Vec p = PointAt(Locate(s, cursor));
        const Vector3 sample(static_cast<float>(p.x), static_cast<float>(p.y),
                             static_cast<float>(p.z));
        samples_.push_back(sample);
        boundsMin_ = Vector3::Min(boundsMin_, sample);
        boundsMax_ = Vector3::Max(boundsMax_, sample);
    }
    coarseRuns_.clear();
    // Boxes around groups of kCoarseRun coarse samples, which let Project skip whole groups. The
    // first pass has j = 0 and opens a box, so back() has one to return.
    for (std::size_t j = 0; j < samples_.size(); j += kCoarseStride) {
        if (j % (kCoarseStride * kCoarseRun) == 0) {
            coarseRuns_.push_back({samples_[j], samples_[j]});
        }
        Box& run = coarseRuns_.back();
        run.min = Vector3::Min(run.min, samples_[j]);
        run.max = Vector3::Max(run.max, samples_[j]);
    }
}

// Metres per unit of u, not per second: the factor between a step in u and the distance it covers.
double LaneSpline::SpeedAt(std::size_t segment, double u) const {
    const Vec d = DerivativeAt({segment, u});
    return Norm(V{d.x, d.y, d.z});
}

// Integrates the speed between two parameters of one segment. At a constant 10 m per unit from u =
// 0.25 to 0.5, the weighted sum is 20 and half is 0.125, which gives 2.5 m.
double LaneSpline::ArcLength(std::size_t segment, double u0, double u1) const {
    const double half = 0.5 * (u1 - u0);
    const double mid = 0.5 * (u1 + u0);
    double sum = 0.0;
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
        sum += kWeights[i] * SpeedAt(segment, mid + half * kNodes[i]);
    }
    return sum * half;
}

LaneSpline::Vec LaneSpline::PointAt(const Locus& at) const {
    const Segment& g = segments_[at.segment];
    const double u = at.u;
    return {((g.a.x * u + g.b.x) * u + g.c.x) * u + g.d.x,
            ((g.a.y * u + g.b.y) * u + g.c.y) * u + g.d.y,
            ((g.a.z * u + g.b.z) * u + g.c.z) * u + g.d.z};
}

// Derivative by u, not of unit length; callers divide by its norm to get a direction.
LaneSpline::Vec LaneSpline::DerivativeAt(const Locus& at) const {
    const Segment& g = segments_[at.segment];
    const double u = at.u;
    return {(3.0 * g.a.x * u + 2.0 * g.b.x) * u + g.c.x,
            (3.0 * g.a.y * u + 2.0 * g.b.y) * u + g.c.y,
            (3.0 * g.a.z * u + 2.0 * g.b.z) * u + g.c.z};
}

// Brings a distance into [0, length) on a closed lane and [0, length] on an open one; a value that
// is not finite becomes 0. On a closed lane of 100 m, 250 becomes 50 and -30 becomes 70.
double LaneSpline::ClampOrWrap(double s) const {
    if (!std::isfinite(s)) {
        return 0.0;
    }
    if (closed_) {
        double wrapped = std::fmod(s, length_);
        if (wrapped < 0.0) {
            wrapped += length_;
        }
        // Adding the length to a tiny negative remainder can round up to the length itself, which
        // is the start of the loop.
        return wrapped >= length_ ? 0.0 : wrapped;
    }
    return std::clamp(s, 0.0, length_);
}

float LaneSpline::Wrap(float s) const {
    return empty() ? 0.0f : static_cast<float>(ClampOrWrap(static_cast<double>(s)));
}

// Expects s already clamped or wrapped. The cursor is only a hint: the span it names and that
// span's neighbours are tested before use, so a stale one costs a binary search, not a wrong
// answer. The span found is stored for the next call.
std::size_t LaneSpline::SpanAt(double s, Cursor& cursor) const {
    // The table entry at or below s; the last entry (the total) belongs to the final span.
    const std::size_t last = table_.size() - 2;
    const auto holds = [&](std::size_t k) {
        return k <= last && table_[k] <= s && (k == last || s < table_[k + 1]);
    };
    const std::size_t hint = cursor.span;
    std::size_t k = 0;
    if (holds(hint)) {
        k = hint;
    } else if (holds(hint + 1)) {
        k = hint + 1; // driven on into the next span
    } else if (hint > 0 && holds(hint - 1)) {
        k = hint - 1;
    } else {
        // The entry before the first one greater than s. With entries 0, 2, 4, 6, s = 3 gives span
        // 1, while s = 6 gives 3 and is lowered to the final span, 2.
        const auto upper = std::upper_bound(table_.begin(), table_.end(), s);
        k = upper == table_.begin() ? 0 : static_cast<std::size_t>(upper - table_.begin()) - 1;
        k = std::min(k, last);
    }
    cursor.span = k;
    return k;
}

LaneSpline::Locus LaneSpline::Locate(double s, Cursor& cursor) const {
    s = ClampOrWrap(s);
    const std::size_t k = SpanAt(s, cursor);
    return slopes_[k].cubic ? LocateByCubic(k, s) : LocateByNewton(k, s);
}

// Hermite cubic from 0 to 1 over the span with the stored end slopes. Clamping keeps u inside the
// span despite rounding.
LaneSpline::Locus LaneSpline::LocateByCubic(std::size_t k, double s) const {
    const SpanSlopes& slope = slopes_[k];
    const double s0 = table_[k];
    const double t = std::clamp((s - s0) / (table_[k + 1] - s0), 0.0, 1.0);
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double along =
        (t3 - 2.0 * t2 + t) * slope.start + (3.0 * t2 - 2.0 * t3) + (t3 - t2) * slope.end;
    const double step = 1.0 / kSubdivisions;
    const double u0 = static_cast<double>(k % kSubdivisions) * step;
    return {k / kSubdivisions, std::clamp(u0 + step * along, u0, u0 + step)};
}

LaneSpline::Locus LaneSpline::LocateByNewton(std::size_t k, double s) const {
    const std::size_t segment = k / kSubdivisions;
    const double step = 1.0 / kSubdivisions;
    const double u0 = static_cast<double>(k % kSubdivisions) * step;
    const double s0 = table_[k];
    const double span = table_[k + 1] - s0;
    // First guess as if the pace were even; a span without length stays at its start.
    double u = span > 0.0 ? u0 + step * (s - s0) / span : u0;
    // Newton on the arc length from the table entry: a few steps reach well below a micrometre.
    for (int iteration = 0; iteration < 6; ++iteration) {
        const double error = ArcLength(segment, u0, u) - (s - s0);
        if (std::fabs(error) < 1e-7) {
            break;
        }
        const double speed = SpeedAt(segment, u);
        if (speed < 1e-9) {
            break;
        }
        // Too much distance moves u back by the error over the pace: 0.1 m too far at 20 m per
        // unit takes off 0.005. The clamp stops a step from leaving the span.
        u = std::clamp(u - error / speed, u0, u0 + step);
    }
    return {segment, u};
}

// Starts with a fresh cursor on each call. Code that moves along a lane does better to keep its
// own and use the overload below.
Vector3 LaneSpline::Position(float s) const {
    Cursor cursor;
    return Position(s, cursor);
}

Vector3 LaneSpline::Position(float s, Cursor& cursor) const {
    if (empty()) {
        return Vector3::Zero;
    }
    const Vec p = PointAt(Locate(static_cast<double>(s), cursor));
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

void LaneSpline::Pose(float s, Vector3& position, Vector3& tangent) const {
    Cursor cursor;
    Pose(s, position, tangent, cursor);
}

// One look-up serves both results, so they belong to the same point. The tangent falls back to
// Forward where the derivative vanishes, which avoids dividing by zero.
void LaneSpline::Pose(float s, Vector3& position, Vector3& tangent, Cursor& cursor) const {
    if (empty()) {
        position = Vector3::Zero;
        tangent = Vector3::Forward;
        return;
    }
    const Locus at = Locate(static_cast<double>(s), cursor);
    const Vec p = PointAt(at);
    const Vec d = DerivativeAt(at);
    position = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    const double norm = Norm(V{d.x, d.y, d.z});
    tangent = norm < 1e-12 ? Vector3::Forward
                           : Vector3(static_cast<float>(d.x / norm), static_cast<float>(d.y / norm),
                                     static_cast<float>(d.z / norm));
}

Vector3 LaneSpline::Tangent(float s) const {
    Cursor cursor;
    return Tangent(s, cursor);
}

Vector3 LaneSpline::Tangent(float s, Cursor& cursor) const {
    if (empty()) {
        return Vector3::Forward;
    }
    const Vec d = DerivativeAt(Locate(static_cast<double>(s), cursor));
    const double norm = Norm(V{d.x, d.y, d.z});
    if (norm < 1e-12) {
        return Vector3::Forward;
    }
    return {static_cast<float>(d.x / norm), static_cast<float>(d.y / norm),
            static_cast<float>(d.z / norm)};
}

// Size of the cross product of first and second derivative over the cubed pace, in 1/m: a bend of
// 50 m radius gives 0.02. It has no sign for left or right, and vertical bends count too.
float LaneSpline::Curvature(float s) const {
    if (empty()) {
        return 0.0f;
    }
    Cursor cursor;
    const Locus at = Locate(static_cast<double>(s), cursor);
    const Vec d1 = DerivativeAt(at);
    const Segment& g = segments_[at.segment];
    const V d2{6.0 * g.a.x * at.u + 2.0 * g.b.x, 6.0 * g.a.y * at.u + 2.0 * g.b.y,
               6.0 * g.a.z * at.u + 2.0 * g.b.z};
    const V cross{d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
    const double speed = Norm(V{d1.x, d1.y, d1.z});
    if (speed < 1e-9) {
        return 0.0f;
    }
    return static_cast<float>(Norm(cross) / (speed * speed * speed));
}

// Tests the straight chords between samples from first to last, both included. Indices may lie
// outside the lane: they wrap on a closed one and are clamped on an open one. The first of equally
// near chords wins.
float LaneSpline::ProjectRange(const Vector3& point, std::ptrdiff_t first,
                               std::ptrdiff_t last) const {
    const auto spans = static_cast<std::ptrdiff_t>(samples_.size()) - 1;
    const double spacing = length_ / static_cast<double>(spans);
    double bestDistance = std::numeric_limits<double>::infinity();
    double bestS = 0.0;
    for (std::ptrdiff_t j = first; j <= last; ++j) {
        const std::ptrdiff_t i =
            closed_ ? ((j % spans) + spans) % spans : std::clamp<std::ptrdiff_t>(j, 0, spans - 1);
        const Vector3& a = samples_[static_cast<std::size_t>(i)];
        const Vector3& b = samples_[static_cast<std::size_t>(i) + 1];
        const Vector3 ab = b - a;
        const float lengthSq = ab.SqrMagnitude();
        const float t =
            lengthSq > 0.0f ? engine::Mathf::Clamp01(Vector3::Dot(point - a, ab) / lengthSq) : 0.0f;
        const double distance = (a + ab * t - point).SqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            // The share along the chord is taken as the share of distance along the curve: span 3
            // at t = 0.5 with 2 m spacing gives 7 m.
            bestS = (static_cast<double>(i) + static_cast<double>(t)) * spacing;
        }
    }
    return static_cast<float>(ClampOrWrap(bestS));
}

float LaneSpline::Project(const Vector3& point) const {
    if (empty()) {
        return 0.0f;
    }
    const auto spans = static_cast<std::ptrdiff_t>(samples_.size()) - 1;
    constexpr std::ptrdiff_t kStride = kCoarseStride;
    if (spans <= 8 * kStride) {
        return ProjectRange(point, 0, spans - 1);
    }
    // Coarse to fine: the nearest of every eighth sample, then every span around it. The
    // samples are taken in runs with a box around each: a run whose box lies farther than some
    // sample already seen holds none that is nearest (its distances, rounded as they are here,
    // are no smaller than the box's), so only the other runs are searched, in order.
    const auto farther = [&point](const Box& run) {
        // Per axis, how far the point lies outside the box, and 0 within it: for x from 0 to 10, a
        // point at 13 gives 3.
        const Vector3 gap(std::max({0.0f, run.min.x - point.x, point.x - run.max.x}),
                          std::max({0.0f, run.min.y - point.y, point.y - run.max.y}),
                          std::max({0.0f, run.min.z - point.z, point.z - run.max.z}));
        return gap.SqrMagnitude();
    };
    const auto sampleDistance = [&](std::ptrdiff_t j) {
        return (samples_[static_cast<std::size_t>(j)] - point).SqrMagnitude();
    };
    const auto runBegin = [](std::size_t r) {
        return static_cast<std::ptrdiff_t>(r) * kStride * kCoarseRun;
    };
    const auto runEnd = [&](std::size_t r) {
        return std::min(spans, runBegin(r) + kStride * (kCoarseRun - 1));
    };
    // A bound from the run whose box is nearest.
    std::size_t nearestRun = 0;
    float nearestGap = engine::Mathf::Infinity;
    for (std::size_t r = 0; r < coarseRuns_.size(); ++r) {
        if (const float gap = farther(coarseRuns_[r]); gap < nearestGap) {
            nearestGap = gap;
            nearestRun = r;
        }
    }
    float bound = engine::Mathf::Infinity;
    for (std::ptrdiff_t j = runBegin(nearestRun); j <= runEnd(nearestRun); j += kStride) {
        bound = std::min(bound, sampleDistance(j));
    }
    std::ptrdiff_t best = 0;
    float bestDistance = engine::Mathf::Infinity;
    for (std::size_t r = 0; r < coarseRuns_.size(); ++r) {
        // Strictly greater, so a run level with the bound is still searched, including the one
        // that set it.
        if (farther(coarseRuns_[r]) > bound) {
            continue;
        }
        for (std::ptrdiff_t j = runBegin(r); j <= runEnd(r); j += kStride) {
            const float distance = sampleDistance(j);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = j;
            }
        }
    }
    // One and a half strides to each side, 12 spans for a stride of eight: best = 40 searches 28
    // to 52. A closed lane needs no limits here, because ProjectRange wraps the indices.
    std::ptrdiff_t first = best - 3 * kStride / 2;
    std::ptrdiff_t last = best + 3 * kStride / 2;
    if (!closed_) {
        first = std::max<std::ptrdiff_t>(first, 0);
        last = std::min(last, spans - 1);
    }
    return ProjectRange(point, first, last);
}

// Searches only around the guess, so where a lane passes close to itself the result stays on the
// stretch being followed. Falls back to the full search when the guess or window is not finite or
// the window would cover the whole lane. The extra spacing in reach means a result may lie
// slightly outside the window.
float LaneSpline::ProjectNear(const Vector3& point, float guess, float window) const {
    if (empty()) {
        return 0.0f;
    }
    const auto spans = static_cast<std::ptrdiff_t>(samples_.size()) - 1;
    const double spacing = length_ / static_cast<double>(spans);
    const double reach = std::fabs(static_cast<double>(window)) + spacing;
    if (!std::isfinite(guess) || !std::isfinite(reach) || 2.0 * reach >= length_) {
        return Project(point);
    }
    const double center = ClampOrWrap(static_cast<double>(guess));
    // Floor, not truncation, as the start can be negative on a closed lane: a centre of 2 m, a
    // reach of 5.5 m and 1 m spacing give -4, where truncation would give -3 and miss a span.
    auto first = static_cast<std::ptrdiff_t>(std::floor((center - reach) / spacing));
    auto last = static_cast<std::ptrdiff_t>(std::floor((center + reach) / spacing));
    if (!closed_) {
        first = std::clamp<std::ptrdiff_t>(first, 0, spans - 1);
        last = std::clamp<std::ptrdiff_t>(last, 0, spans - 1);
    }
    return ProjectRange(point, first, last);
}

} // namespace kit::traffic
