#include "kit/traffic/TrafficModel.h"

#include "engine/math/Random.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kit::traffic {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

} // namespace

bool TrafficModel::EntryBefore(const Entry& a, const Entry& b) {
    return a.s < b.s || (a.s == b.s && a.car < b.car);
}

TrafficModel::TrafficModel(const RoadNetwork& network, IdmParams params)
    : network_(&network), params_(params) {}

void TrafficModel::SetObstacles(std::vector<Obstacle> obstacles) {
    obstacles_ = std::move(obstacles);
}

bool TrafficModel::ValidCar(int index) const {
    return index >= 0 && index < static_cast<int>(cars_.size());
}

void TrafficModel::Sort() const {
    const auto input = [](int lane, float s, float v, float length) {
        return SortInput{lane, std::bit_cast<std::uint32_t>(s), std::bit_cast<std::uint32_t>(v),
                         std::bit_cast<std::uint32_t>(length)};
    };
    // The first input says where the cars end and the obstacles begin.
    const std::size_t inputs = 1 + cars_.size() + obstacles_.size();
    bool same = sortedFrom_.size() == inputs &&
                sortedFrom_[0] == SortInput{static_cast<int>(cars_.size())} &&
                byLane_.size() == static_cast<std::size_t>(network_->laneCount());
    for (std::size_t i = 0; same && i < cars_.size(); ++i) {
        const ModelCar& car = cars_[i];
        same = sortedFrom_[1 + i] == input(car.lane, car.s, car.v, car.length);
    }
    for (std::size_t i = 0; same && i < obstacles_.size(); ++i) {
        const Obstacle& obstacle = obstacles_[i];
        same = sortedFrom_[1 + cars_.size() + i] ==
               input(obstacle.lane, obstacle.s, obstacle.v, obstacle.length);
    }
    if (same) {
        return;
    }
    sortedFrom_.clear();
    sortedFrom_.push_back({static_cast<int>(cars_.size())});
    for (const ModelCar& car : cars_) {
        sortedFrom_.push_back(input(car.lane, car.s, car.v, car.length));
    }
    for (const Obstacle& obstacle : obstacles_) {
        sortedFrom_.push_back(input(obstacle.lane, obstacle.s, obstacle.v, obstacle.length));
    }
    for (const int lane : usedLanes_) {
        byLane_[static_cast<std::size_t>(lane)].clear();
    }
    usedLanes_.clear();
    byLane_.resize(static_cast<std::size_t>(network_->laneCount()));
    const auto add = [&](int lane, const Entry& entry) {
        if (!network_->ValidLane(lane)) {
            return;
        }
        auto& list = byLane_[static_cast<std::size_t>(lane)];
        if (list.empty()) {
            usedLanes_.push_back(lane);
        }
        list.push_back(entry);
    };
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const ModelCar& car = cars_[i];
        add(car.lane, {car.s, car.v, car.length, static_cast<int>(i)});
    }
    for (const Obstacle& obstacle : obstacles_) {
        add(obstacle.lane, {obstacle.s, obstacle.v, obstacle.length, -1});
    }
    for (const int lane : usedLanes_) {
        auto& list = byLane_[static_cast<std::size_t>(lane)];
        std::sort(list.begin(), list.end(), EntryBefore);
    }
}

Leader TrafficModel::FindLeader(int lane, float s, float length, int car, int nextLane) const {
    const Lane& here = network_->lane(lane);
    const float laneLength = here.spline.Length();
    const bool loop = here.spline.closed();
    const std::vector<Entry>& list = byLane_[static_cast<std::size_t>(lane)];
    // The first entry after this car in the lane's order; at the same spot, the one with the
    // higher index counts as ahead, so that each of a pair sees the other once.
    const Entry key{s, 0.0f, 0.0f, car};
    auto ahead = std::upper_bound(list.begin(), list.end(), key, EntryBefore);
    if (ahead != list.end()) {
        return {ahead->s - s - 0.5f * (length + ahead->length), ahead->v};
    }
    if (loop) {
        const Entry& first = list.front();
        if (list.size() < 2 && first.car == car && car >= 0) {
            return {}; // alone on the loop
        }
        return {first.s + laneLength - s - 0.5f * (length + first.length), first.v};
    }
    const float remaining = laneLength - s;
    if (!network_->ValidLane(nextLane)) {
        if (here.next.empty()) {
            return {remaining - 0.5f * length, 0.0f}; // a dead end: stop before it
        }
        return {}; // a junction whose way is not chosen yet: nothing known ahead
    }
    const std::vector<Entry>& next = byLane_[static_cast<std::size_t>(nextLane)];
    for (const Entry& entry : next) {
        if (entry.car != car || car < 0) {
            const float distance = remaining + std::max(0.0f, entry.s);
            return {distance - 0.5f * (length + entry.length), entry.v};
        }
    }
    return {};
}

Leader TrafficModel::LeaderOf(int index) const {
    if (!ValidCar(index)) {
        return {};
    }
    const ModelCar& car = cars_[static_cast<std::size_t>(index)];
    if (!network_->ValidLane(car.lane)) {
        return {};
    }
    Sort();
    return FindLeader(car.lane, car.s, car.length, index, car.nextLane);
}

float TrafficModel::DesiredSpeed(int index) const {
    if (!ValidCar(index)) {
        return 0.0f;
    }
    const ModelCar& car = cars_[static_cast<std::size_t>(index)];
    if (!network_->ValidLane(car.lane)) {
        return 0.0f;
    }
    return network_->DesiredSpeed(car.lane, car.s) * car.speedFactor;
}

int TrafficModel::DrawNextLane(int lane, engine::Random& random) const {
    if (!network_->ValidLane(lane)) {
        return -1;
    }
    const Lane& here = network_->lane(lane);
    if (here.spline.closed() || here.next.empty()) {
        return -1;
    }
    const auto choice = random.Range(0, static_cast<std::int32_t>(here.next.size()));
    return here.next[static_cast<std::size_t>(choice)];
}

void TrafficModel::Settle(ModelCar& car, engine::Random& random) const {
    // Past the end of its lane, a car goes on along its loop or onto its next lane; a long
    // step may cross several short lanes.
    for (int hops = 0; hops < 16 && network_->ValidLane(car.lane); ++hops) {
        const LaneSpline& spline = network_->lane(car.lane).spline;
        const float length = spline.Length();
        if (car.s < length) {
            return;
        }
        if (spline.closed()) {
            car.s = spline.Wrap(car.s);
            return;
        }
        if (!network_->ValidLane(car.nextLane)) {
            car.s = length; // a dead end: it waits there
            car.v = 0.0f;
            return;
        }
        car.s -= length;
        car.lane = car.nextLane;
        car.nextLane = DrawNextLane(car.lane, random);
    }
}

void TrafficModel::MoveTo(int index, float s, engine::Random& random) {
    if (!ValidCar(index) || !std::isfinite(s)) {
        return;
    }
    ModelCar& car = cars_[static_cast<std::size_t>(index)];
    car.s = std::max(0.0f, s);
    Settle(car, random);
}

void TrafficModel::Step(float dt, engine::Random& random) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    for (ModelCar& car : cars_) {
        if (!network_->ValidLane(car.lane)) {
            car.lane = -1;
            continue;
        }
        const Lane& lane = network_->lane(car.lane);
        if (!lane.spline.closed() && !lane.next.empty() && !network_->ValidLane(car.nextLane)) {
            car.nextLane = DrawNextLane(car.lane, random);
        }
        car.s = lane.spline.Wrap(car.s);
        car.v = std::isfinite(car.v) ? std::max(0.0f, car.v) : 0.0f;
    }
    Sort();

    std::vector<Leader>& leaders = leaders_;
    leaders.assign(cars_.size(), Leader{});
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        ModelCar& car = cars_[i];
        if (car.lane < 0) {
            continue;
        }
        leaders[i] = FindLeader(car.lane, car.s, car.length, static_cast<int>(i), car.nextLane);
        if (car.stopped) {
            car.acceleration = 0.0f;
            continue;
        }
        const float desired = network_->DesiredSpeed(car.lane, car.s) * car.speedFactor;
        car.acceleration =
            IdmAcceleration(params_, car.v, desired, leaders[i].gap, car.v - leaders[i].speed);
    }

    for (std::size_t i = 0; i < cars_.size(); ++i) {
        ModelCar& car = cars_[i];
        if (car.lane < 0 || car.external) {
            continue;
        }
        if (car.stopped) {
            car.v = 0.0f;
            continue;
        }
        const float a = car.acceleration;
        float advance = 0.0f;
        float speed = car.v + a * dt;
        if (speed < 0.0f) {
            // It comes to rest within the step: travel only the stopping distance.
            advance = a < 0.0f ? -car.v * car.v / (2.0f * a) : 0.0f;
            speed = 0.0f;
        } else {
            advance = car.v * dt + 0.5f * a * dt * dt;
        }
        const Leader& leader = leaders[i];
        // The model reaches the jam distance only in the limit; a finite step can overshoot it
        // by a hair as the car comes to rest. It never closes in below it (a car that is already
        // nearer, after a cut-in, holds until the gap opens).
        const float allowed = std::max(0.0f, leader.gap - params_.minGap);
        if (std::isfinite(leader.gap) && advance > allowed) {
            if (advance > std::max(0.0f, leader.gap)) {
                ++guardInterventions_; // the model alone would have hit the car ahead
            }
            advance = allowed;
            speed = std::min(speed, std::max(0.0f, leader.speed));
        }
        car.s += advance;
        car.v = speed;
        Settle(car, random);
    }
}

TrafficModel::Gaps TrafficModel::GapsAt(int lane, float s, float length, int ignoreCar) const {
    Gaps gaps;
    if (!network_->ValidLane(lane)) {
        return gaps;
    }
    Sort();
    const Lane& here = network_->lane(lane);
    const float laneLength = here.spline.Length();
    const bool loop = here.spline.closed();
    float bestAhead = kInfinity;
    float bestBehind = kInfinity;
    const auto consider = [&](const Entry& entry, float ahead, float behind) {
        if (ahead >= 0.0f && ahead < bestAhead) {
            bestAhead = ahead;
            gaps.ahead = ahead - 0.5f * (length + entry.length);
        }
        if (behind >= 0.0f && behind < bestBehind) {
            bestBehind = behind;
            gaps.behind = behind - 0.5f * (length + entry.length);
            gaps.behindSpeed = entry.v;
        }
    };
    for (const Entry& entry : byLane_[static_cast<std::size_t>(lane)]) {
        if (entry.car >= 0 && entry.car == ignoreCar) {
            continue;
        }
        float ahead = entry.s - s;
        float behind = s - entry.s;
        if (loop) {
            ahead = ahead < 0.0f ? ahead + laneLength : ahead;
            behind = behind < 0.0f ? behind + laneLength : behind;
        }
        consider(entry, ahead, behind);
    }
    if (loop) {
        return gaps;
    }
    // One lane further each way: every lane that may follow, every lane that leads in.
    if (bestAhead == kInfinity) {
        for (const int next : here.next) {
            for (const Entry& entry : byLane_[static_cast<std::size_t>(next)]) {
                if (entry.car < 0 || entry.car != ignoreCar) {
                    consider(entry, laneLength - s + std::max(0.0f, entry.s), -1.0f);
                }
            }
        }
    }
    if (bestBehind == kInfinity) {
        for (const int previous : here.previous) {
            const float previousLength = network_->lane(previous).spline.Length();
            for (const Entry& entry : byLane_[static_cast<std::size_t>(previous)]) {
                if (entry.car < 0 || entry.car != ignoreCar) {
                    consider(entry, -1.0f, s + std::max(0.0f, previousLength - entry.s));
                }
            }
        }
    }
    return gaps;
}

} // namespace kit::traffic
