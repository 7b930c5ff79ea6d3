/*
 * Turns splines into one-way lanes with precomputed speed profiles and answers position and speed
 * queries on them. A road is sampled along its centre line, shifted sideways into one spline per
 * lane, and each goes through the same path as a single lane: checked, profiled, then stored. Only
 * when all of a road's lanes are stored are neighbours paired for passing. Lanes are only ever
 * appended and an id is an index into `lanes_`, so ids stay valid; junction links need both lanes
 * to exist first.
 */
#include "kit/traffic/RoadNetwork.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace kit::traffic {

using engine::Vector3;

namespace {

// How hard the profile plans to brake before a curve: gentler than the car-following model's
// comfortable braking, so that a car following the profile never has to brake hard.
constexpr float kProfileBraking = 1.0f;

// The finite test also catches NaN, which would slip through `speed <= 0.0f` because every
// comparison with NaN is false.
void CheckSpeed(float speed) {
    if (!std::isfinite(speed) || speed <= 0.0f) {
        throw std::invalid_argument("RoadNetwork: a speed limit must be positive");
    }
}

} // namespace

RoadNetwork::RoadNetwork(float lateralAcceleration)
    : lateralAcceleration_(std::isfinite(lateralAcceleration) && lateralAcceleration > 0.1f
                               ? lateralAcceleration
                               : 3.0f) {}

int RoadNetwork::AddLane(LaneSpline spline, float speedLimit, float width) {
    CheckSpeed(speedLimit);
    if (spline.empty()) {
        throw std::invalid_argument("RoadNetwork: a lane needs a spline");
    }
    Lane lane;
    lane.spline = std::move(spline);
    lane.speedLimit = speedLimit;
    lane.width = std::isfinite(width) && width > 0.5f ? width : 3.5f;
    // The profile reads the lane's spline and speed limit, so both must be set by now. Building it
    // before the lane is stored means that an exception here leaves the network unchanged.
    BuildProfile(lane);
    lanes_.push_back(std::move(lane));
    return laneCount() - 1;
}

std::vector<int> RoadNetwork::AddRoad(const std::vector<Vector3>& centreLine, bool closed,
                                      const std::vector<LaneDesc>& lanes, float laneWidth) {
    const LaneSpline centre(centreLine, closed);
    const float length = centre.Length();
    // Rounding up keeps the points at most `kLanePointSpacing` apart. A 10 m centre line gives 3
    // spans: an open road gets 4 points, 3.33 m apart, and a closed one 3.
    const auto spans = static_cast<int>(std::max(1.0f, std::ceil(length / kLanePointSpacing)));
    std::vector<int> ids;
    ids.reserve(lanes.size());
    for (const LaneDesc& desc : lanes) {
        if (!std::isfinite(desc.offset)) {
            throw std::invalid_argument("RoadNetwork: a lane offset must be finite");
        }
        std::vector<Vector3> points;
        points.reserve(static_cast<std::size_t>(spans) + 1);
        // A closed loop repeats no point: the spline joins the last to the first itself.
        const int last = closed ? spans - 1 : spans;
        for (int i = 0; i <= last; ++i) {
            const float s = length * static_cast<float>(i) / static_cast<float>(spans);
            const Vector3 tangent = centre.Tangent(s);
            // The cross product is horizontal, so a shifted lane keeps the centre line's height
            // even on a slope. It shortens as the road steepens, hence the normalising: without it
            // the lane would drift inwards on hills.
            Vector3 right = Vector3::Cross(Vector3::Up, tangent).Normalized();
            if (right == Vector3::Zero) {
                right = Vector3::Right; // a vertical stretch has no side; keep going
            }
            points.push_back(centre.Position(s) + right * desc.offset);
        }
        // Reversing makes `s` grow in the direction of travel. It comes after the shift, so the
        // offset still counts to the right of the centre line's direction, not the lane's.
        if (desc.direction == LaneDirection::Backward) {
            std::reverse(points.begin(), points.end());
        }
        ids.push_back(AddLane(LaneSpline(std::move(points), closed), desc.speedLimit, laneWidth));
    }
    LinkPassLanes(lanes, ids, laneWidth);
    return ids;
}

// `ids[i]` must be the lane built from `lanes[i]`. With 3.5 m lanes, candidates lie 1.75 to 5.25 m
// away. For offsets -1.75 (backward), 1.75 and 5.25 (both forward), the middle lane is 3.5 m from
// either neighbour and takes the one at 5.25, which runs the same way; the backward lane can reach
// only the oncoming one at 1.75.
void RoadNetwork::LinkPassLanes(const std::vector<LaneDesc>& lanes, const std::vector<int>& ids,
                                float laneWidth) {
    const float reach = 1.5f * laneWidth;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        int best = -1;
        bool bestOncoming = true;
        float bestDistance = reach;
        for (std::size_t j = 0; j < lanes.size(); ++j) {
            const float distance = std::fabs(lanes[j].offset - lanes[i].offset);
            const bool oncoming = lanes[j].direction != lanes[i].direction;
            if (j == i || distance > reach || distance < 0.5f * laneWidth) {
                continue;
            }
            // A lane the same way beats any oncoming one; then the nearer one.
            const bool better = best < 0 || (bestOncoming && !oncoming) ||
                                (oncoming == bestOncoming && distance < bestDistance);
            if (better) {
                best = static_cast<int>(j);
                bestOncoming = oncoming;
                bestDistance = distance;
            }
        }
        if (best < 0) {
            continue;
        }
        Lane& lane = lanes_[static_cast<std::size_t>(ids[i])];
        const float toTheRight = lanes[static_cast<std::size_t>(best)].offset - lanes[i].offset;
        lane.passLane = ids[static_cast<std::size_t>(best)];
        lane.passOncoming = bestOncoming;
        // A backward lane's right is the centre line's left, so the sign flips: from -1.75 to 1.75
        // is +3.5 along the centre line but -3.5 for the backward driver.
        lane.passOffset = lanes[i].direction == LaneDirection::Forward ? toTheRight : -toTheRight;
    }
}

// A negative `guess` means that none is known. At 50 m on a 200 m lane with a 210 m oncoming pass
// lane, the share is 0.25, the guess 0.75 * 210 = 157.5 m, and the search covers 30.5 m either
// side.
float RoadNetwork::AlongPassLane(int id, float s, float guess) const {
    const Lane& here = lane(id);
    if (!ValidLane(here.passLane)) {
        return 0.0f;
    }
    const LaneSpline& other = lane(here.passLane).spline;
    const LaneSpline& spline = here.spline;
    const Vector3 at = spline.Position(s);
    if (guess < 0.0f) {
        // Both lanes follow one centre line, so the share of the way along carries over
        // (reversed for the oncoming lane); the offset bends make it off by a little.
        const float share = spline.Length() > 0.0f ? spline.Wrap(s) / spline.Length() : 0.0f;
        guess = (here.passOncoming ? 1.0f - share : share) * other.Length();
        return other.ProjectNear(at, guess, 0.05f * other.Length() + 20.0f);
    }
    // A known guess gets a narrow window, so it must be recent: `TrafficModel::Step` passes the
    // value from the step before.
    return other.ProjectNear(at, guess, 10.0f);
}

void RoadNetwork::Link(int from, int to) {
    if (!ValidLane(from) || !ValidLane(to)) {
        throw std::out_of_range("RoadNetwork: no lane " +
                                std::to_string(ValidLane(from) ? to : from));
    }
    auto& next = lanes_[static_cast<std::size_t>(from)].next;
    // Linking the same pair twice changes nothing. A repeated entry would make that lane likelier
    // to be drawn, since `TrafficModel::DrawNextLane` picks evenly among the entries of `next`.
    if (std::find(next.begin(), next.end(), to) == next.end()) {
        next.push_back(to);
        lanes_[static_cast<std::size_t>(to)].previous.push_back(from);
    }
}

// The reference points into `lanes_`, so adding a lane may invalidate it; keep the id instead.
const Lane& RoadNetwork::lane(int id) const {
    if (!ValidLane(id)) {
        throw std::out_of_range("RoadNetwork: no lane " + std::to_string(id));
    }
    return lanes_[static_cast<std::size_t>(id)];
}

void RoadNetwork::BuildProfile(Lane& lane) const {
    const LaneSpline& spline = lane.spline;
    // The extra sample covers the lane's end: 9 m gives 6 samples, at 0 to 10 m, and `Wrap` brings
    // the last one back onto the lane.
    const auto count = static_cast<std::size_t>(std::ceil(spline.Length() / kProfileSpacing)) + 1;
    std::vector<float> curve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float s = static_cast<float>(i) * kProfileSpacing;
        // The sharpest bend within a metre either side: the spline's curvature jumps at its
        // points, and the car's length spans more than one sample anyway.
        float kappa = 0.0f;
        for (const float ds : {-1.0f, 0.0f, 1.0f}) {
            kappa = std::max(kappa, spline.Curvature(spline.Wrap(s + ds)));
        }
        // Cornering at speed v takes v² * kappa of lateral acceleration, solved here for v: a 48 m
        // radius at 3 m/s² allows 12 m/s. The threshold avoids dividing by zero on a straight.
        curve[i] = kappa > 1e-6f
                       ? std::min(lane.speedLimit, std::sqrt(lateralAcceleration_ / kappa))
                       : lane.speedLimit;
    }
    // Backward pass: reach each curve's speed by braking gently from far enough before it. A
    // loop is swept twice so that the bends just after its start brake its end.
    const int passes = spline.closed() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t k = count; k-- > 0;) {
            const std::size_t ahead = k + 1 < count ? k + 1 : (spline.closed() ? 0 : k);
            if (ahead == k) {
                continue;
            }
            // From v² = v0² + 2 * a * d: one sample before a 6 m/s bend, the car may do sqrt(36 +
            // 4), about 6.3 m/s.
            const float reachable =
                std::sqrt(curve[ahead] * curve[ahead] + 2.0f * kProfileBraking * kProfileSpacing);
            curve[k] = std::min(curve[k], reachable);
        }
    }
    lane.speedProfile = std::move(curve);
}

// Interpolates between the two samples around `s`: 5 m gives position 2.5, halfway between the
// samples at 4 m and 6 m. Both indices are clamped, so the last sample is blended with itself.
float RoadNetwork::DesiredSpeed(int id, float s) const {
    const Lane& l = lane(id);
    const std::vector<float>& profile = l.speedProfile;
    if (profile.empty()) {
        return l.speedLimit;
    }
    const float position = l.spline.Wrap(s) / kProfileSpacing;
    const auto i = std::min(static_cast<std::size_t>(position), profile.size() - 1);
    const std::size_t j = std::min(i + 1, profile.size() - 1);
    return engine::Mathf::Lerp(profile[i], profile[j], position - static_cast<float>(i));
}

// `best.distance` starts at the limit and shrinks with each hit, so later lanes face a tighter box
// test before the costly projection. On a tie the later lane wins. When nothing is in reach,
// `lane` stays -1 and `distance` holds `maxDistance`, so check the id first.
RoadNetwork::LanePoint RoadNetwork::Nearest(const Vector3& point, float maxDistance) const {
    LanePoint best;
    best.distance = maxDistance;
    for (int id = 0; id < laneCount(); ++id) {
        const LaneSpline& spline = lanes_[static_cast<std::size_t>(id)].spline;
        if (!NearBox(point, spline.boundsMin(), spline.boundsMax(), best.distance)) {
            continue;
        }
        const float s = spline.Project(point);
        const float distance = Vector3::Distance(spline.Position(s), point);
        if (distance <= best.distance) {
            best = {id, s, distance};
        }
    }
    return best;
}

// The margin widens each axis separately, so points off a corner can pass from farther away: with
// a margin of 10, one 9 m out on both x and z passes at 12.7 m. `Nearest` therefore still measures
// the real distance.
bool NearBox(const Vector3& point, const Vector3& min, const Vector3& max, float margin) {
    return point.x >= min.x - margin && point.x <= max.x + margin && point.y >= min.y - margin &&
           point.y <= max.y + margin && point.z >= min.z - margin && point.z <= max.z + margin;
}

} // namespace kit::traffic
