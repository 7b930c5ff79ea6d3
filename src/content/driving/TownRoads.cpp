#include "content/driving/TownRoads.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace content::driving::town {

namespace {

/// The grid loop turns outside the corner blocks' own turns, a lane's width clear of them.
constexpr float kGridLoopTurnRadius = 8.0f;
constexpr float kTownSpeed = 50.0f / 3.6f;
constexpr float kRingSpeed = 70.0f / 3.6f;

// From `from` to `to`, both ends left out (taken by value: they may be points of `points`).
void AddStraight(std::vector<engine::Vector3>& points, engine::Vector3 from, engine::Vector3 to,
                 float spacing) {
    const float length = engine::Vector3::Distance(from, to);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
    for (int i = 1; i < steps; ++i) {
        points.push_back(
            engine::Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    }
}

// Clockwise round a corner's centre from `startDegrees` through a quarter turn in steps of
// about `step` degrees, both ends in (angles from +x toward +z).
void AddCorner(std::vector<engine::Vector3>& points, float centreX, float centreZ, float radius,
               float startDegrees, float step) {
    const int steps = std::max(1, static_cast<int>(std::lround(90.0f / step)));
    for (int i = 0; i <= steps; ++i) {
        const float angle =
            (startDegrees - 90.0f * static_cast<float>(i) / static_cast<float>(steps)) *
            engine::Mathf::Deg2Rad;
        points.push_back(
            {centreX + radius * std::cos(angle), 0.0f, centreZ + radius * std::sin(angle)});
    }
}

} // namespace

std::vector<engine::Vector3> RoundedLoop(const Area& area, float radius, bool clockwise,
                                         float cornerStep, float spacing) {
    const float west = area.minX + radius, east = area.maxX - radius;
    const float south = area.minZ + radius, north = area.maxZ - radius;
    std::vector<engine::Vector3> points;
    // North-east, south-east, south-west, north-west corners, the straights between them.
    AddCorner(points, east, north, radius, 90.0f, cornerStep);
    AddStraight(points, points.back(), {area.maxX, 0.0f, south}, spacing);
    AddCorner(points, east, south, radius, 0.0f, cornerStep);
    AddStraight(points, points.back(), {west, 0.0f, area.minZ}, spacing);
    AddCorner(points, west, south, radius, -90.0f, cornerStep);
    AddStraight(points, points.back(), {area.minX, 0.0f, north}, spacing);
    AddCorner(points, west, north, radius, 180.0f, cornerStep);
    AddStraight(points, points.back(), points.front(), spacing);
    if (!clockwise) {
        std::reverse(points.begin(), points.end());
    }
    return points;
}

kit::traffic::RoadNetwork TownRoadNetwork() {
    kit::traffic::RoadNetwork network;
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            const Area lane{StreetLine(i) + kLaneOffset, StreetLine(j) + kLaneOffset,
                            StreetLine(i + 1) - kLaneOffset, StreetLine(j + 1) - kLaneOffset};
            network.AddLane(kit::traffic::LaneSpline(RoundedLoop(lane, kTurnRadius, true), true),
                            kTownSpeed);
        }
    }
    const float gridLoop = StreetLine(kBlocks) + kLaneOffset;
    network.AddLane(kit::traffic::LaneSpline(RoundedLoop({-gridLoop, -gridLoop, gridLoop, gridLoop},
                                                         kGridLoopTurnRadius, false),
                                             true),
                    kTownSpeed);

    // Right of a clockwise centre line is its inside.
    std::vector<kit::traffic::LaneDesc> ring;
    for (const float offset : kRingLaneOffsets) {
        ring.push_back({offset, kit::traffic::LaneDirection::Forward, kRingSpeed});
        ring.push_back({-offset, kit::traffic::LaneDirection::Backward, kRingSpeed});
    }
    network.AddRoad(RoundedLoop({-kRingHalfSize, -kRingHalfSize, kRingHalfSize, kRingHalfSize},
                                kRingCornerRadius, true),
                    true, ring);
    return network;
}

} // namespace content::driving::town
