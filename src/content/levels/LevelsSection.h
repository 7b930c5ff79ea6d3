#pragma once

namespace content::driving {
struct DrivingParts;
}

namespace content::levels {

/// Fills the free-ride scene's level roots (`FreeRide/Levels/Level0` ...) from the level table:
/// each level's start, bay with its sensors and marking, cones, parked cars, checkpoints
/// and deck, its manager, and its interface under `Canvas/Levels`. Call after the pause menu,
/// whose driving buttons the levels hide when they end.
void BuildParkingLevels(driving::DrivingParts& parts);

} // namespace content::levels
