#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

/// A smooth path through knots (a centripetal Catmull-Rom curve), walked by distance along it.
///
/// An open path runs from the first knot to the last; a closed one goes on from the last knot
/// back to the first. Fewer than two knots make no path (`empty()`), which every query refuses.
class Spline {
public:
    Spline() = default;
    /// `samplesPerSpan` points per span make the table that turns a distance into a place.
    explicit Spline(std::vector<Vector3> knots, bool closed = false, int samplesPerSpan = 24);

    bool empty() const { return knots_.size() < 2; }
    bool closed() const { return closed_; }
    const std::vector<Vector3>& knots() const { return knots_; }
    /// Length of the path in metres (as the sampled table measures it).
    float length() const { return table_.empty() ? 0.0f : table_.back().distance; }

    /// The point `share` (0..1, clamped) of the way along the path by distance.
    Vector3 Evaluate(float share) const;
    /// The unit direction of travel there (forward when the path has no length).
    Vector3 Tangent(float share) const;

private:
    struct Sample {
        float distance; // from the start of the path
        float t;        // the curve's own parameter, span index plus the share of the span
    };
    Vector3 AtParameter(float t) const;
    float ParameterAt(float share) const;

    std::vector<Vector3> knots_;
    bool closed_ = false;
    std::vector<Sample> table_;
};

} // namespace engine
