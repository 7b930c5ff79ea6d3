#include "content/levels/LevelTable.h"

#include "content/driving/TownPlan.h"

namespace content::levels {

namespace {

namespace town = content::driving::town;
using engine::Vector3;

constexpr float kNorth = 0.0f;
constexpr float kEast = 90.0f;
constexpr float kSouth = 180.0f;
constexpr float kWest = 270.0f;

// A bay of a car park: row 0 is the south row (its cars nose south), row 1 the north row.
Vector3 Bay(int lot, int row, int bay) {
    return town::kParkingLots[static_cast<std::size_t>(lot)].Bay(row, bay);
}

// In the aisle of a car park, `east` metres east of its middle, heading west into it.
Pose AisleStart(int lot, float east) {
    const Vector3 centre = town::kParkingLots[static_cast<std::size_t>(lot)].Centre();
    return {{centre.x + east, 0.0f, centre.z}, kWest};
}

// Beside a bay, at the aisle end of its lines: where cones mark its mouth.
Pose BayMouth(int lot, int row, int bay, float side) {
    const Vector3 centre = Bay(lot, row, bay);
    const float toAisle = row == 0 ? 1.0f : -1.0f;
    using Lot = town::ParkingLot;
    return {{centre.x + side * 0.5f * Lot::kBayWidth, 0.0f,
             centre.z + toAisle * (0.5f * Lot::kBayDepth + 0.35f)},
            0.0f};
}

std::vector<LevelData> BuildTable() {
    std::vector<LevelData> levels;

    // 0: the free ride, driven from the town's spawn point to the bay beside the marker.
    LevelData freeRide;
    freeRide.titleRu = "Свободная езда";
    freeRide.titleEn = "Free ride";
    freeRide.ownStart = false;
    freeRide.bay = {Bay(0, 1, 6), kNorth};
    freeRide.scores = {500, 300, 150, 0};
    levels.push_back(freeRide);

    // 1: the first bay, forward into the north row of the first car park.
    LevelData first;
    first.task = Task::Bay;
    first.titleRu = "Заезд на место";
    first.titleEn = "Into the bay";
    first.bay = {Bay(0, 1, 4), kNorth};
    // Straight in front of the bay, in the free bay across the aisle: a first level teaches
    // the stop.
    first.start = {first.bay.position - Vector3{0.0f, 0.0f, 12.5f}, kNorth};
    first.cones = {BayMouth(0, 1, 4, -1.0f), BayMouth(0, 1, 4, 1.0f)};
    first.scores = {1000, 600, 300, 0};
    levels.push_back(first);

    // 2: back into a bay of the south row, nose out toward the aisle.
    LevelData reverse;
    reverse.task = Task::Reverse;
    reverse.titleRu = "Задним ходом";
    reverse.titleEn = "Reverse in";
    reverse.start = AisleStart(1, 28.0f);
    reverse.bay = {Bay(1, 0, 3), kNorth};
    reverse.cones = {BayMouth(1, 0, 3, -1.0f), BayMouth(1, 0, 3, 1.0f)};
    reverse.scores = {1500, 900, 450, 0};
    levels.push_back(reverse);

    // 3: a kerbside slot south of the third car park's bays, between two parked cars.
    LevelData parallel;
    parallel.task = Task::Parallel;
    parallel.titleRu = "Параллельная парковка";
    parallel.titleEn = "Parallel parking";
    {
        const Vector3 centre = town::kParkingLots[2].Centre();
        const float kerbZ = centre.z - 22.0f;
        const float slotZ = kerbZ + 1.3f;
        // From the free south-east quarter: the buildings stand on the other two.
        parallel.start = {{centre.x + 30.0f, 0.0f, slotZ + 3.5f}, kWest};
        parallel.bay = {{centre.x, 0.0f, slotZ}, kWest};
        parallel.bayWidth = 2.4f;
        parallel.bayLength = 6.8f;
        parallel.parkedCars = {{{centre.x - 6.2f, 0.0f, slotZ}, kWest},
                               {{centre.x + 6.2f, 0.0f, slotZ}, kWest}};
        // The kerb: a row of low barriers along the slot's far side.
        for (float x = -9.0f; x <= 9.01f; x += 3.0f) {
            parallel.cones.push_back({{centre.x + x, 0.0f, kerbZ - 0.3f}, kEast});
        }
    }
    parallel.scores = {2500, 1500, 700, 0};
    levels.push_back(parallel);

    // 4: a bay of the second car park's north row between two parked cars.
    LevelData tight;
    tight.task = Task::Tight;
    tight.titleRu = "Между машинами";
    tight.titleEn = "Between two cars";
    tight.start = AisleStart(1, 28.0f);
    tight.bay = {Bay(1, 1, 5), kNorth};
    tight.parkedCars = {{Bay(1, 1, 4), kNorth}, {Bay(1, 1, 6), kNorth}};
    tight.scores = {3000, 1800, 900, 0};
    levels.push_back(tight);

    // 5: the fourth car park against the clock.
    LevelData timed;
    timed.task = Task::Timed;
    timed.titleRu = "На время";
    timed.titleEn = "Against the clock";
    timed.start = AisleStart(3, 28.0f);
    timed.bay = {Bay(3, 0, 6), kSouth};
    timed.cones = {BayMouth(3, 0, 6, -1.0f), BayMouth(3, 0, 6, 1.0f)};
    timed.timeLimit = true;
    timed.limitMinutes = 1.0f;
    timed.limitSeconds = 0.0f;
    timed.scores = {3500, 2100, 1000, 0};
    levels.push_back(timed);

    // 6: from the town's south edge up the street west of the middle, through four gates, into
    // the third car park.
    LevelData course;
    course.task = Task::Checkpoints;
    course.titleRu = "По контрольным точкам";
    course.titleEn = "Checkpoint course";
    {
        const float lane = town::StreetLine(2) + town::kLaneOffset;
        course.start = {{lane, 0.0f, town::StreetLine(0) + 20.0f}, kNorth};
        course.checkpoints = {{{town::StreetLine(2), 0.0f, town::StreetLine(1) - 20.0f}, kNorth},
                              {{town::StreetLine(2), 0.0f, town::StreetLine(2) + 30.0f}, kNorth},
                              {{town::StreetLine(2), 0.0f, town::StreetLine(3) + 40.0f}, kNorth},
                              {AisleStart(2, 30.0f).position, kWest}};
        course.bay = {Bay(2, 1, 6), kNorth};
    }
    course.scores = {4000, 2400, 1200, 0};
    levels.push_back(course);

    // 7: up the ramp onto the deck beside the fourth car park.
    LevelData ramp;
    ramp.task = Task::Ramp;
    ramp.titleRu = "Парковка на эстакаде";
    ramp.titleEn = "Up on the deck";
    ramp.deck = true;
    {
        const float west = kDeckCentre.x - 0.5f * kDeckLength;
        ramp.start = {{west - kRampLength - 14.0f, 0.0f, kDeckCentre.z}, kEast};
        ramp.bay = {{kDeckCentre.x + 4.0f, kDeckHeight, kDeckCentre.z}, kEast};
        ramp.parkedCars = {{{kDeckCentre.x + 4.0f, kDeckHeight, kDeckCentre.z + 3.2f}, kEast}};
        // Barriers along the deck's open edges keep the car on it: touching one fails.
        for (float x = -9.0f; x <= 9.01f; x += 3.0f) {
            ramp.cones.push_back({{kDeckCentre.x + x, kDeckHeight, kDeckCentre.z - 6.5f}, kEast});
            ramp.cones.push_back({{kDeckCentre.x + x, kDeckHeight, kDeckCentre.z + 6.5f}, kEast});
        }
        for (float z = -4.5f; z <= 4.51f; z += 3.0f) {
            ramp.cones.push_back({{kDeckCentre.x + 10.5f, kDeckHeight, kDeckCentre.z + z}, kEast});
        }
        for (const float z : {-5.0f, 5.0f}) {
            ramp.cones.push_back({{kDeckCentre.x - 10.5f, kDeckHeight, kDeckCentre.z + z}, kEast});
        }
    }
    ramp.scores = {5000, 3000, 1500, 0};
    levels.push_back(ramp);

    // 8: back into a bay of the first car park's south row, cones close on both sides.
    LevelData narrow;
    narrow.task = Task::Reversing;
    narrow.titleRu = "Задним ходом между конусами";
    narrow.titleEn = "Reverse between the cones";
    narrow.start = AisleStart(0, -28.0f);
    narrow.start.yaw = kEast;
    narrow.bay = {Bay(0, 0, 3), kNorth};
    narrow.cones = {BayMouth(0, 0, 3, -1.0f), BayMouth(0, 0, 3, 1.0f)};
    for (const float side : {-1.0f, 1.0f}) {
        Pose deep = BayMouth(0, 0, 3, side);
        deep.position.z -= 0.5f * town::ParkingLot::kBayDepth + 0.35f;
        narrow.cones.push_back(deep);
    }
    narrow.scores = {6000, 3600, 1800, 0};
    levels.push_back(narrow);

    // 9: a trailer waits in the fourth car park's aisle, behind the car; hitch it and pull it
    // into the bay marked further down the aisle.
    LevelData towing;
    towing.task = Task::Trailer;
    towing.titleRu = "Прицеп";
    towing.titleEn = "The trailer";
    towing.trailer = true;
    {
        const Vector3 centre = town::kParkingLots[3].Centre();
        towing.trailerAt = {{centre.x + 14.0f, 0.0f, centre.z}, kWest};
        // Its coupler stands 2.5 m ahead of the middle of its bed: the car's tail is 3 m short
        // of it.
        towing.start = {{centre.x + 14.0f - 2.5f - 3.0f - 2.3f, 0.0f, centre.z}, kWest};
        towing.bay = {{centre.x - 14.0f, 0.0f, centre.z}, kWest};
        towing.bayLength = 3.6f;
    }
    towing.scores = {7000, 4200, 2100, 0};
    levels.push_back(towing);

    return levels;
}

} // namespace

const std::vector<LevelData>& Levels() {
    static const std::vector<LevelData> table = BuildTable();
    return table;
}

} // namespace content::levels
