#pragma once

#include "engine/math/Vector3.h"

#include <array>

// The plan of the free-ride town, in metres in the scene's world frame (x east, z north, y up;
// the town's centre at the origin). The world section builds what it describes, the traffic
// drives its lanes, and the parking levels park in its lots.

namespace content::driving::town {

/// Blocks along each side of the square street grid.
inline constexpr int kBlocks = 5;
/// From a street's centre line to the next one's.
inline constexpr float kBlockPitch = 130.0f;
/// Half the width of a town street's carriageway, kerb to centre line: a lane each way and a
/// shoulder along each kerb.
inline constexpr float kStreetHalfWidth = 5.0f;
/// A town lane's centre from its street's centre line.
inline constexpr float kLaneOffset = 2.0f;
/// Radius of a town lane's right turn at a corner of its block.
inline constexpr float kTurnRadius = 6.0f;
/// Height of a block's pavement above the street.
inline constexpr float kKerbHeight = 0.12f;

/// The ring road around the town: its centre line is a square of this half size with rounded
/// corners, two lanes each way.
inline constexpr float kRingHalfSize = 385.0f;
inline constexpr float kRingHalfWidth = 7.5f;
inline constexpr float kRingCornerRadius = 40.0f;
/// The ring's lanes from its centre line (the inner two clockwise, the outer two anticlockwise).
inline constexpr std::array<float, 2> kRingLaneOffsets{1.75f, 5.25f};

/// Inner faces of the wall around the world, from the centre on each axis.
inline constexpr float kWallHalfSize = 440.0f;
/// Half the size of the ground (beyond the wall, so that nothing inside it can miss it).
inline constexpr float kGroundHalfSize = 480.0f;

/// The centre line of street `k` (0 to kBlocks) along either axis.
constexpr float StreetLine(int k) {
    return (static_cast<float>(k) - 0.5f * static_cast<float>(kBlocks)) * kBlockPitch;
}

/// Half the size of the street grid's asphalt (out to the outer kerbs of its edge streets).
inline constexpr float kGridHalfSize = StreetLine(kBlocks) + kStreetHalfWidth;

/// A rectangle on the ground.
struct Area {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;

    constexpr float CentreX() const { return 0.5f * (minX + maxX); }
    constexpr float CentreZ() const { return 0.5f * (minZ + maxZ); }
    constexpr bool Contains(float x, float z) const {
        return x >= minX && x <= maxX && z >= minZ && z <= maxZ;
    }
};

/// Block (i, j), i counted east and j north from the south-west corner: within its kerbs.
constexpr Area BlockArea(int i, int j) {
    return {StreetLine(i) + kStreetHalfWidth, StreetLine(j) + kStreetHalfWidth,
            StreetLine(i + 1) - kStreetHalfWidth, StreetLine(j + 1) - kStreetHalfWidth};
}

/// A car park: two rows of bays either side of an aisle along x, bays side by side along x.
/// Row 0 is the south row, its cars nose south; row 1 the north row, noses north.
struct ParkingLot {
    /// The block it fills (its whole block is at street level).
    int blockI = 0;
    int blockJ = 0;
    static constexpr int kRows = 2;
    static constexpr int kBaysPerRow = 8;
    static constexpr float kBayWidth = 2.6f;
    static constexpr float kBayDepth = 5.5f;
    static constexpr float kAisleWidth = 7.0f;

    /// The middle of the aisle, on the ground.
    constexpr engine::Vector3 Centre() const {
        const Area block = BlockArea(blockI, blockJ);
        return {block.CentreX(), 0.0f, block.CentreZ()};
    }
    /// The middle of bay `bay` (0 to kBaysPerRow - 1, west to east) of row `row`, on the ground.
    constexpr engine::Vector3 Bay(int row, int bay) const {
        const engine::Vector3 centre = Centre();
        const float x = (static_cast<float>(bay) - 0.5f * (kBaysPerRow - 1)) * kBayWidth;
        const float z = 0.5f * (kAisleWidth + kBayDepth);
        return {centre.x + x, 0.0f, centre.z + (row == 0 ? -z : z)};
    }
};

/// The car parks, one for each parking level (lot n - 1 for level n).
inline constexpr std::array<ParkingLot, 4> kParkingLots{{{1, 1}, {3, 1}, {1, 3}, {3, 3}}};

/// Bays of each lot taken by parked cars, as (row, bay).
struct TakenBay {
    int row = 0;
    int bay = 0;
};
inline constexpr std::array<TakenBay, 3> kTakenBays{{{0, 1}, {0, 5}, {1, 3}}};

/// Where the player's car starts: in the northbound lane of the street west of the town's
/// middle column of blocks, just in from the town's south edge, heading north.
inline constexpr engine::Vector3 kSpawnPosition{StreetLine(2) + kLaneOffset, 0.0f,
                                                StreetLine(0) + 20.0f};
inline constexpr float kSpawnYaw = 0.0f;

} // namespace content::driving::town
