#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace content::driving {

/// What carries a stretch of the road.
enum class RoadBed {
    /// Laid on the mountainside.
    Ground,
    /// A deck on piers over a gorge.
    Bridge,
};

/// One stretch of the pass's centre line.
struct RoadSegment {
    /// Metres along the centre line.
    float length = 0.0f;
    /// Change of heading over the stretch in degrees, positive to the right (0 for a straight).
    float turn = 0.0f;
    /// Rise over run the stretch settles at; the grade eases toward it over its first metres.
    float grade = 0.0f;
    RoadBed bed = RoadBed::Ground;
};

/// A straight of `length` metres.
RoadSegment Straight(float length, float grade, RoadBed bed = RoadBed::Ground);
/// A bend of `radius` metres through `degrees` (positive to the right).
RoadSegment Arc(float radius, float degrees, float grade);

/// A point of the centre line, every couple of metres (closer in tight bends).
struct RoadSample {
    engine::Vector3 position;
    /// Metres along the centre line from the start.
    float s = 0.0f;
    /// Heading in degrees about y (0 along +z, 90 along +x).
    float heading = 0.0f;
    /// Unit direction of travel, climb included.
    engine::Vector3 forward;
    /// Unit, level, to the right of the direction of travel.
    engine::Vector3 right;
    RoadBed bed = RoadBed::Ground;
};

/// The pass's centre line, sampled.
struct PassRoad {
    std::vector<RoadSample> samples;

    float length() const { return samples.empty() ? 0.0f : samples.back().s; }
    /// The samples' positions, for the traffic's lanes.
    std::vector<engine::Vector3> CentreLine() const;
    /// The sample nearest to `s` metres along the road (clamped to the road).
    const RoadSample& At(float s) const;
};

/// Dimensions of the road's cross-section, in metres.
struct RoadProfile {
    static constexpr float kLaneWidth = 3.5f;
    static constexpr float kVergeWidth = 1.5f;
    /// From the centre line to the outer edge of a verge.
    static constexpr float kHalfWidth = kLaneWidth + kVergeWidth;
    /// A guard rail stands on the verge this far inside its edge, so that the wheels of a car
    /// pressed against the rail still stand on the road: past the edge they would hang over
    /// the embankment and leave the car bellied on it, its driven wheel spinning in the air.
    static constexpr float kRailInset = 0.1f;
    /// From the centre line to a guard rail.
    static constexpr float kRailOffset = kHalfWidth - kRailInset;
};

/// Lays the centre line of `segments` from `start` at `heading` degrees: the heading turns at
/// an even rate through each bend, and the grade eases from one stretch's to the next at a
/// limited rate, so that crests and dips are rounded.
PassRoad LayRoad(const std::vector<RoadSegment>& segments, const engine::Vector3& start,
                 float heading);

/// The pass of the ranked runs: a flat start, a climb through a ladder of hairpins, the summit,
/// a descent over a bridge, and a flat finish.
const std::vector<RoadSegment>& PassSegments();

} // namespace content::driving
