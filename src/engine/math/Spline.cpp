/*
 * Builds a curve through the knots and lets callers walk it by share of its length. The
 * constructor samples the curve into a table of running distance against curve parameter. A query
 * turns its share into a distance, looks up the parameter in that table and evaluates the curve
 * there; the tangent comes from two such queries.
 */
#include "engine/math/Spline.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {

namespace {

// The centripetal knot step: no cusps or loops where knots lie unevenly apart.
float KnotStep(const Vector3& a, const Vector3& b) {
    // The root of the distance is the step, so knots 4 apart give 2. The floor keeps coincident
    // knots from giving a zero step, which AtParameter would divide by.
    return std::max(std::sqrt((b - a).Magnitude()), 1e-4f);
}

} // namespace

Spline::Spline(std::vector<Vector3> knots, bool closed, int samplesPerSpan)
    : knots_(std::move(knots)), closed_(closed) {
    if (empty()) {
        return;
    }
    // A closed path has one more span, from the last knot to the first: 4 knots make 3 spans open
    // and 4 closed.
    const int spans = static_cast<int>(knots_.size()) - (closed_ ? 0 : 1);
    const int perSpan = std::max(samplesPerSpan, 1);
    table_.reserve(static_cast<std::size_t>(spans * perSpan + 1));
    table_.push_back({0.0f, 0.0f});
    Vector3 last = AtParameter(0.0f);
    for (int i = 1; i <= spans * perSpan; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(perSpan);
        const Vector3 here = AtParameter(t);
        // Distances add up straight chords, so more samples per span bring length() closer to the
        // true arc length.
        table_.push_back({table_.back().distance + (here - last).Magnitude(), t});
        last = here;
    }
}

// Needs at least two knots; callers check empty() first.
Vector3 Spline::AtParameter(float t) const {
    const int count = static_cast<int>(knots_.size());
    const int spans = count - (closed_ ? 0 : 1);
    // The end of the path belongs to the last span: with 3 spans, t = 3 gives span 2 and u = 1.
    const int span = std::clamp(static_cast<int>(std::floor(t)), 0, spans - 1);
    const float u = Mathf::Clamp01(t - static_cast<float>(span));
    // The four knots round the span; an open path's ends are mirrored past its first and last.
    auto knot = [&](int i) {
        if (closed_) {
            // The remainder of a negative index is negative in C++, hence the added count: with 4
            // knots, -1 becomes 3.
            return knots_[static_cast<std::size_t>(((i % count) + count) % count)];
        }
        if (i < 0) {
            return knots_[0] * 2.0f - knots_[1];
        }
        if (i >= count) {
            return knots_[static_cast<std::size_t>(count - 1)] * 2.0f -
                   knots_[static_cast<std::size_t>(count - 2)];
        }
        return knots_[static_cast<std::size_t>(i)];
    };
    const Vector3 p0 = knot(span - 1);
    const Vector3 p1 = knot(span);
    const Vector3 p2 = knot(span + 1);
    const Vector3 p3 = knot(span + 2);
    // Barry and Goldman's pyramid over the centripetal parameters t0 < t1 < t2 < t3.
    const float t0 = 0.0f;
    const float t1 = t0 + KnotStep(p0, p1);
    const float t2 = t1 + KnotStep(p1, p2);
    const float t3 = t2 + KnotStep(p2, p3);
    const float s = t1 + (t2 - t1) * u;
    // Each level blends neighbouring points of the one before. At s = t1 the result is p1 and at s
    // = t2 it is p2, so adjacent spans meet at their shared knot.
    const Vector3 a1 = p0 * ((t1 - s) / (t1 - t0)) + p1 * ((s - t0) / (t1 - t0));
    const Vector3 a2 = p1 * ((t2 - s) / (t2 - t1)) + p2 * ((s - t1) / (t2 - t1));
    const Vector3 a3 = p2 * ((t3 - s) / (t3 - t2)) + p3 * ((s - t2) / (t3 - t2));
    const Vector3 b1 = a1 * ((t2 - s) / (t2 - t0)) + a2 * ((s - t0) / (t2 - t0));
    const Vector3 b2 = a2 * ((t3 - s) / (t3 - t1)) + a3 * ((s - t1) / (t3 - t1));
    return b1 * ((t2 - s) / (t2 - t1)) + b2 * ((s - t1) / (t2 - t1));
}

float Spline::ParameterAt(float share) const {
    const float wanted = Mathf::Clamp01(share) * length();
    // Finds the first row at or beyond the wanted distance, which relies on distances never
    // decreasing along the table.
    const auto after = std::lower_bound(table_.begin(), table_.end(), wanted,
                                        [](const Sample& s, float d) { return s.distance < d; });
    if (after == table_.begin()) {
        return 0.0f;
    }
    if (after == table_.end()) {
        return table_.back().t;
    }
    const Sample& before = *(after - 1);
    const float gap = after->distance - before.distance;
    const float u = gap > 0.0f ? (wanted - before.distance) / gap : 0.0f;
    // Linear between rows: if distance 2 has t 0.5 and distance 4 has t 0.75, a wanted 3 gives
    // 0.625.
    return before.t + (after->t - before.t) * u;
}

Vector3 Spline::Evaluate(float share) const {
    return empty() ? Vector3{} : AtParameter(ParameterAt(share));
}

Vector3 Spline::Tangent(float share) const {
    if (empty() || length() <= 0.0f) {
        return Vector3::Forward;
    }
    // A central difference over a few centimetres of path; a closed path wraps at its seam.
    const float step = std::min(0.02f / length(), 0.01f);
    auto at = [this](float u) { return Evaluate(closed_ ? u - std::floor(u) : Mathf::Clamp01(u)); };
    const float here = Mathf::Clamp01(share);
    const Vector3 d = at(here + step) - at(here - step);
    const float m = d.Magnitude();
    // Both points can coincide, for instance where the path doubles back on itself, and then there
    // is no direction to normalise.
    return m > 0.0f ? d / m : Vector3::Forward;
}

} // namespace engine
