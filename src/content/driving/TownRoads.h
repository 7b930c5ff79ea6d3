#pragma once

#include "content/driving/TownPlan.h"
#include "engine/math/Vector3.h"
#include "kit/traffic/RoadNetwork.h"

#include <vector>

namespace content::driving::town {

/// Points around `area` with its corners rounded to `radius`, in driving order: clockwise seen
/// from above (east along the north side) or anticlockwise. Corners get a point every
/// `cornerStep` degrees, straights one at least every `spacing` metres; the first point is not
/// repeated at the end.
std::vector<engine::Vector3> RoundedLoop(const Area& area, float radius, bool clockwise,
                                         float cornerStep = 10.0f, float spacing = 10.0f);

/// The lanes the town's traffic drives, every one a closed loop and no two crossing, since
/// nothing gives way at a junction:
/// - around each block, clockwise in the lane along its kerbs, turning right at every corner;
/// - around the whole grid, anticlockwise in the outer lane of its edge streets;
/// - the ring road, two lanes clockwise inside and two anticlockwise outside.
/// Cars keep to the right: two loops meet only side by side, in a street's two lanes.
kit::traffic::RoadNetwork TownRoadNetwork();

} // namespace content::driving::town
