#pragma once

#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

// The parking levels of the free-ride scene, as data: where each level starts, its bay, what
// stands around it, its awards and what kind of task it is. The levels' section builds every
// level from this one table; coordinates are world metres of the town (see TownPlan.h).

namespace content::levels {

/// The kinds of task a level sets.
enum class Task {
    Bay,         ///< drive forward into a plain bay
    Reverse,     ///< back into a bay, nose out
    Parallel,    ///< a kerbside slot between two parked cars
    Tight,       ///< a bay between two parked cars
    Timed,       ///< a bay against a time limit
    Checkpoints, ///< a course through the streets, then a bay
    Ramp,        ///< a bay on a raised deck, up a ramp
    Reversing,   ///< back into a bay between cones on a narrow aisle
    Trailer,     ///< hitch a trailer and park it in a bay
};

/// A position on the ground (or on a deck) and a heading in degrees from north (+z), positive
/// toward east.
struct Pose {
    engine::Vector3 position;
    float yaw = 0.0f;
};

struct LevelData {
    Task task = Task::Bay;
    /// The task's title on the level's panel, in Russian and English.
    const char* titleRu = "";
    const char* titleEn = "";
    /// Where the player's car starts; the free ride keeps the scene's own spawn point.
    bool ownStart = true;
    Pose start;
    /// The bay's centre on its surface, and the heading the car must have once parked (its
    /// front sensor lies at that end).
    Pose bay;
    /// Across and along the bay, metres.
    float bayWidth = 2.6f;
    float bayLength = 5.5f;
    /// Cones and barriers (each a `CollisionItem`).
    std::vector<Pose> cones;
    /// Parked cars (each a `CollisionItemCar`).
    std::vector<Pose> parkedCars;
    /// The course's checkpoints in driving order, gates across the street they stand on.
    std::vector<Pose> checkpoints;
    /// A time limit of `limitMinutes`:`limitSeconds`, when `timeLimit`.
    bool timeLimit = false;
    float limitMinutes = 0.0f;
    float limitSeconds = 59.0f;
    /// Coins for a finish with 0, 1, 2 or 3 collisions.
    std::array<std::int32_t, 4> scores{};
    /// A raised deck with its ramp (the bay stands on the deck) when `deck`.
    bool deck = false;
    /// A trailer standing at `trailerAt` (its heading points from its axle to its coupler)
    /// when `trailer`: the car gets a tow ball instead of its end markers, so the bay takes the
    /// trailer alone.
    bool trailer = false;
    Pose trailerAt;
};

/// Every level root's task, by level index: 0 is the free ride, whose one bay (beside its
/// "Target" marker) is the first to pass; 1 and up are the parking levels.
const std::vector<LevelData>& Levels();

/// Number of parking levels; with the free ride, the scene has one more level root.
inline constexpr int kParkingLevels = 9;
inline constexpr int kLevelRoots = kParkingLevels + 1;

/// The raised deck of the ramp level: its top's height, its centre and size, and its ramp.
inline constexpr float kDeckHeight = 1.5f;
inline constexpr engine::Vector3 kDeckCentre{168.0f, 0.0f, 100.0f};
inline constexpr float kDeckLength = 22.0f; // along x
inline constexpr float kDeckWidth = 14.0f;  // along z
inline constexpr float kRampLength = 12.0f; // level distance from the deck's west edge down
inline constexpr float kRampWidth = 6.0f;

} // namespace content::levels
