#pragma once

#include "engine/math/Vector3.h"
#include "kit/traffic/LaneSpline.h"

#include <vector>

namespace kit::traffic {

/// Which way a lane runs relative to the order of its road's centre-line points.
enum class LaneDirection { Forward, Backward };

/// One lane of a road, as given to `RoadNetwork::AddRoad`.
struct LaneDesc {
    /// Metres to the right of the centre line, looking along the centre line's own direction
    /// (so with right-hand traffic, forward lanes have positive and backward lanes negative
    /// offsets).
    float offset = 1.75f;
    LaneDirection direction = LaneDirection::Forward;
    /// Metres per second.
    float speedLimit = 60.0f / 3.6f;
};

/// A lane of the network: its centre line, speed limit, width and the lanes that follow it.
struct Lane {
    LaneSpline spline;
    /// Metres per second.
    float speedLimit = 60.0f / 3.6f;
    /// Metres; a car whose centre is within half of it (and a little) is in the lane.
    float width = 3.5f;
    /// Lanes a car may take at the end of this one (a junction); empty is a dead end. A closed
    /// lane loops onto itself and needs none.
    std::vector<int> next;
    /// Lanes that lead into this one.
    std::vector<int> previous;
    /// Comfortable speed every `kProfileSpacing` metres: the speed limit, lowered before
    /// curves so that cars corner at no more than the network's lateral acceleration.
    std::vector<float> speedProfile;
    /// The lane beside this one that a car takes to pass a stopped car (-1: none): the next
    /// lane the same way where the road has one, otherwise the oncoming lane beside it.
    int passLane = -1;
    /// Whether `passLane` carries the oncoming traffic.
    bool passOncoming = false;
    /// Metres from this lane's centre to `passLane`'s, to the right of the direction of travel
    /// (negative: to the left).
    float passOffset = 0.0f;
};

/// The lanes that traffic drives on, with their junction links.
///
/// Lane ids are indices in the order lanes were added, starting at 0. Ids passed in are
/// checked: an unknown one throws std::out_of_range.
class RoadNetwork {
public:
    static constexpr float kProfileSpacing = 2.0f;
    /// Spacing of the lane points sampled from a road's centre line, in metres.
    static constexpr float kLanePointSpacing = 4.0f;

    /// `lateralAcceleration`: metres per second squared that cars accept in a curve.
    explicit RoadNetwork(float lateralAcceleration = 3.0f);

    /// Adds a lane; returns its id. Lanes are one-way: `spline` runs in the direction of travel.
    int AddLane(LaneSpline spline, float speedLimit, float width = 3.5f);
    /// Adds the lanes of a road whose centre line passes through `centreLine` (closed: a loop),
    /// each at a fixed lateral offset, backward lanes running against the centre line's
    /// direction. Returns the new lane ids in the order of `lanes`. Each lane passes by the
    /// nearest lane the same way within 1.5 lane widths, or else by the nearest oncoming one.
    std::vector<int> AddRoad(const std::vector<engine::Vector3>& centreLine, bool closed,
                             const std::vector<LaneDesc>& lanes, float laneWidth = 3.5f);
    /// Lets cars at the end of `from` continue on `to` (the start of `to` should meet the end of
    /// `from`).
    void Link(int from, int to);

    /// Where a car at `s` on lane `id` is along that lane's `passLane` (`guess` there, when
    /// known, makes it cheap); 0 without a pass lane.
    float AlongPassLane(int id, float s, float guess = -1.0f) const;

    int laneCount() const { return static_cast<int>(lanes_.size()); }
    const Lane& lane(int id) const;
    bool ValidLane(int id) const { return id >= 0 && id < laneCount(); }

    /// The comfortable speed on lane `id` at `s` in metres per second (see `Lane::speedProfile`).
    float DesiredSpeed(int id, float s) const;
    float lateralAcceleration() const { return lateralAcceleration_; }

    /// The lane point nearest to `point` over every lane within `maxDistance` of it.
    struct LanePoint {
        int lane = -1;
        float s = 0.0f;
        float distance = 0.0f;
    };
    LanePoint Nearest(const engine::Vector3& point, float maxDistance) const;

private:
    void BuildProfile(Lane& lane) const;
    void LinkPassLanes(const std::vector<LaneDesc>& lanes, const std::vector<int>& ids,
                       float laneWidth);

    float lateralAcceleration_;
    std::vector<Lane> lanes_;
};

/// Whether `point` lies within `margin` metres of the box.
bool NearBox(const engine::Vector3& point, const engine::Vector3& min, const engine::Vector3& max,
             float margin);

} // namespace kit::traffic
