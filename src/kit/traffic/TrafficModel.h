#pragma once

#include "kit/traffic/Driver.h"
#include "kit/traffic/RoadNetwork.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
class Random;
}

namespace kit::traffic {

/// A traffic car as the model sees it.
struct ModelCar {
    /// The lane it drives on; -1 while it is off the road (in the pool).
    int lane = -1;
    /// Metres along the lane, at the car's centre.
    float s = 0.0f;
    /// Metres per second, never negative.
    float v = 0.0f;
    /// The acceleration of the last step, m/s².
    float acceleration = 0.0f;
    /// Bumper to bumper, metres.
    float length = 4.5f;
    /// The share of the lane's desired speed this driver aims for.
    float speedFactor = 1.0f;
    /// The lane it takes at the end of this one; -1 when this one is a dead end (or a loop).
    int nextLane = -1;
    /// Moved by someone else (a rigid body): the model works out its acceleration but leaves
    /// its position and speed alone.
    bool external = false;
    /// Held at rest (a broken-down car).
    bool stopped = false;

    /// Passing stopped cars by its lane's pass lane (`Lane::passLane`): from the moment it
    /// pulls out until it is back in its lane.
    bool passing = false;
    /// On its way back into its lane.
    bool returning = false;
    /// How far across it is: 0 in its own lane, 1 in the pass lane.
    float across = 0.0f;
    /// Metres along its lane over which it moves across, each way.
    float passSpan = 0.0f;
    /// Metres along the pass lane, while passing.
    float passS = 0.0f;
    /// Metres ahead, along its lane, to the centre of the last car it passes (negative once it
    /// is past), and that car's length.
    float passTarget = 0.0f;
    float passTargetLength = 0.0f;
};

/// Something in a lane that is not a model car but that cars must keep their distance from:
/// the player's car.
struct Obstacle {
    int lane = -1;
    float s = 0.0f;
    /// Speed along the lane (negative when it drives against it).
    float v = 0.0f;
    float length = 4.5f;
};

/// What a car follows: the bumper-to-bumper gap to the next car or obstacle ahead (infinity
/// when there is none within one lane of look-ahead) and its speed. A dead end counts as a
/// stopped car just past the end of the lane.
struct Leader {
    float gap = std::numeric_limits<float>::infinity();
    float speed = 0.0f;
};

/// The traffic model: cars on the lanes of a road network, each following the one ahead by
/// the Intelligent Driver Model. Needs no engine; the traffic system runs it each physics step.
///
/// A car held up by stopped cars (a broken-down car, the player parked in the lane) passes
/// them by its lane's pass lane when that lane is clear far enough ahead for the whole pass,
/// oncoming cars included at their lane's limit, and there is room to come back in past them;
/// until then it waits with room to pull out. While it passes it takes room in both lanes.
///
/// The network must outlive the model.
class TrafficModel {
public:
    TrafficModel(const RoadNetwork& network, IdmParams params = {});

    const RoadNetwork& network() const { return *network_; }
    const IdmParams& params() const { return params_; }
    void SetParams(const IdmParams& params) { params_ = params; }

    /// Every car, on the road or not; add and remove through the vector.
    std::vector<ModelCar>& cars() { return cars_; }
    const std::vector<ModelCar>& cars() const { return cars_; }

    /// Obstacles for the coming steps (replaces the previous ones; ignored on unknown lanes).
    void SetObstacles(std::vector<Obstacle> obstacles);
    const std::vector<Obstacle>& obstacles() const { return obstacles_; }

    /// Advances every car on the road by `dt` seconds: accelerations from the positions at the
    /// start of the step, then positions and speeds, then lane changes at the lane ends (a
    /// junction's next lane is drawn from `random`).
    void Step(float dt, engine::Random& random);

    /// The leader of car `index` as things stand (also valid between steps).
    Leader LeaderOf(int index) const;

    /// The desired speed of car `index` at its position.
    float DesiredSpeed(int index) const;

    /// Gaps ahead of and behind a car of `length` at lane `lane`, position `s` (one lane of
    /// look-ahead each way; infinity when free), counting cars and obstacles.
    struct Gaps {
        float ahead = std::numeric_limits<float>::infinity();
        float behind = std::numeric_limits<float>::infinity();
        /// Speed of the car behind (0 when none).
        float behindSpeed = 0.0f;
        /// Speed of the car ahead along the lane (negative when it comes the other way).
        float aheadSpeed = 0.0f;
    };
    Gaps GapsAt(int lane, float s, float length, int ignoreCar = -1) const;

    /// Picks the lane after `lane` (-1 when it is a dead end or a loop).
    int DrawNextLane(int lane, engine::Random& random) const;

    /// Sets car `index` to position `s` on its lane, moving it onto its next lane (or around
    /// its loop) past the end as a step does; at a dead end it stays at the end. For cars moved
    /// by someone else; a car that passes moves across by the distance it came.
    void MoveTo(int index, float s, engine::Random& random);

    /// How many passes were begun, and how many of them ended back in the car's own lane.
    long long passesBegun() const { return passesBegun_; }
    long long passesDone() const { return passesDone_; }

    /// How often a step had to hold a car back because the model alone would have put it into
    /// the car ahead (never, with model cars only; a player who cuts in can cause it). Apart
    /// from that guard, a step never takes a car nearer than `minGap` to the car ahead.
    long long guardInterventions() const { return guardInterventions_; }

private:
    struct Entry {
        float s = 0.0f;
        float v = 0.0f;
        float length = 0.0f;
        int car = -1; // -1 for an obstacle
    };

    // What a sort reads of one car or obstacle, bit for bit.
    struct SortInput {
        int lane = -1;
        std::uint32_t s = 0;
        std::uint32_t v = 0;
        std::uint32_t length = 0;
        bool operator==(const SortInput&) const = default;
    };

    static bool EntryBefore(const Entry& a, const Entry& b);
    /// Sorts the cars and obstacles into their lanes, unless nothing a sort reads has changed
    /// since the last one.
    void Sort() const;
    Leader FindLeader(int lane, float s, float length, int car, int nextLane) const;
    Leader Lead(int index) const;
    Leader PassLaneLeader(const ModelCar& car, int index) const;
    bool TryPass(int index, const Leader& leader);
    bool PassLaneClear(const ModelCar& car, int index, float distance, float seconds) const;
    void StepAcross(int index, float distance);
    void Settle(ModelCar& car, engine::Random& random) const;
    bool ValidCar(int index) const;

    const RoadNetwork* network_;
    IdmParams params_;
    std::vector<ModelCar> cars_;
    std::vector<Obstacle> obstacles_;
    // Cars and obstacles per lane, as of the last Sort.
    mutable std::vector<std::vector<Entry>> byLane_;
    mutable std::vector<int> usedLanes_;
    mutable std::vector<SortInput> sortedFrom_; // the inputs of the last sort
    std::vector<Leader> leaders_;               // per car, for the step under way
    long long guardInterventions_ = 0;
    long long passesBegun_ = 0;
    long long passesDone_ = 0;
};

} // namespace kit::traffic
