#include "kit/traffic/TrafficModel.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kit::traffic {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Passing. A car ahead slower than this is one to pass rather than follow, once it is nearer
// than `kPassSight`.
constexpr float kBlockerSpeed = 2.5f;
constexpr float kPassSight = 50.0f;
// A driver who may pass leaves this much more than the jam distance behind a stopped car, so
// that it can pull out round it.
constexpr float kPassRoom = 6.0f;
// Free road between the passed car's front and the passer's rear before it moves back.
constexpr float kReturnMargin = 1.5f;
// The longest row of stopped cars passed in one go.
constexpr float kLongestPass = 80.0f;
// Out of the way of the car it passes after this share of the move across.
constexpr float kClearShare = 0.7f;
// The oncoming traffic is taken to come this much faster than its lane's limit.
constexpr float kOncomingMargin = 1.2f;

// Metres along the lane over which a car at `v` moves across to the next lane.
float PassSpan(float v) {
    return std::max(8.0f, 2.0f * v);
}

// About how long a car at `v` takes to cover `distance`, speeding up to `top`. The model's
// acceleration falls off toward the top speed, hence the margin.
float PassSeconds(float distance, float v, float top, float acceleration) {
    const float a = std::max(0.1f, acceleration);
    const float vmax = std::max({top, v, 1.0f});
    const float toTop = (vmax * vmax - v * v) / (2.0f * a);
    const float seconds = distance <= toTop ? (std::sqrt(v * v + 2.0f * a * distance) - v) / a
                                            : (vmax - v) / a + (distance - toTop) / vmax;
    return 1.3f * seconds;
}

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
    // A car that passes takes room in the pass lane as well.
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const ModelCar& car = cars_[i];
        if (car.passing && network_->ValidLane(car.lane)) {
            const Lane& lane = network_->lane(car.lane);
            add(lane.passLane,
                {car.passS, lane.passOncoming ? -car.v : car.v, car.length, static_cast<int>(i)});
        }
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

Leader TrafficModel::Lead(int index) const {
    const ModelCar& car = cars_[static_cast<std::size_t>(index)];
    if (!car.passing) {
        return FindLeader(car.lane, car.s, car.length, index, car.nextLane);
    }
    // In its own lane, the first car past those it passes; beside them, whatever is in the
    // pass lane.
    const LaneSpline& spline = network_->lane(car.lane).spline;
    // A little past the last of them: the car it passes may have been pushed a little.
    const float skip = std::max(0.0f, car.passTarget + 1.0f);
    const float from = spline.closed() ? spline.Wrap(car.s + skip) : car.s + skip;
    Leader home = FindLeader(car.lane, from, car.length, index, car.nextLane);
    home.gap += skip;
    const Leader beside = PassLaneLeader(car, index);
    return beside.gap < home.gap ? beside : home;
}

Leader TrafficModel::PassLaneLeader(const ModelCar& car, int index) const {
    const Lane& lane = network_->lane(car.lane);
    const LaneSpline& other = network_->lane(lane.passLane).spline;
    Leader best;
    for (const Entry& entry : byLane_[static_cast<std::size_t>(lane.passLane)]) {
        if (entry.car == index && index >= 0) {
            continue;
        }
        float ahead = lane.passOncoming ? car.passS - entry.s : entry.s - car.passS;
        if (other.closed()) {
            ahead = other.Wrap(ahead);
        }
        const float gap = ahead - 0.5f * (car.length + entry.length);
        if (ahead >= 0.0f && gap < best.gap) {
            best = {gap, lane.passOncoming ? -entry.v : entry.v};
        }
    }
    return best;
}

bool TrafficModel::PassLaneClear(const ModelCar& car, int index, float distance,
                                 float seconds) const {
    const Lane& lane = network_->lane(car.lane);
    const Lane& other = network_->lane(lane.passLane);
    const float length = other.spline.Length();
    const bool loop = other.spline.closed();
    // Oncoming cars come on for as long as the pass lasts; in a lane the same way only what
    // is ahead and what comes up from behind count.
    const float reach = lane.passOncoming
                            ? distance + seconds * other.speedLimit * kOncomingMargin + 10.0f
                            : distance + 5.0f;
    if (!loop && (lane.passOncoming ? car.passS - reach < 0.0f : car.passS + reach > length)) {
        return false; // the pass lane ends before the pass would
    }
    for (const Entry& entry : byLane_[static_cast<std::size_t>(lane.passLane)]) {
        if (entry.car == index && index >= 0) {
            continue;
        }
        float ahead = lane.passOncoming ? car.passS - entry.s : entry.s - car.passS;
        if (loop) {
            ahead = engine::Mathf::Repeat(ahead + 0.5f * length, length) - 0.5f * length;
        }
        const float half = 0.5f * (car.length + entry.length);
        if (lane.passOncoming) {
            if (ahead > -half - params_.minGap && ahead < reach) {
                return false;
            }
            continue;
        }
        const float along = entry.v;
        if (ahead >= 0.0f) {
            const float gap = ahead - half;
            if (gap < params_.minGap + 3.0f || (gap < reach && along < 2.0f * kBlockerSpeed)) {
                return false;
            }
        } else {
            const float gap = -ahead - half;
            const float closing = std::max(0.0f, along - car.v);
            const float needed = EquilibriumGap(params_, along) +
                                 closing * closing / (4.0f * params_.comfortableBraking);
            if (gap < std::max(needed, params_.minGap + 2.0f)) {
                return false;
            }
        }
    }
    return true;
}

bool TrafficModel::TryPass(int index, const Leader& leader) {
    ModelCar& car = cars_[static_cast<std::size_t>(index)];
    const Lane& lane = network_->lane(car.lane);
    if (car.passing || car.stopped || !network_->ValidLane(lane.passLane) ||
        !(leader.speed < kBlockerSpeed) || !(leader.gap < kPassSight)) {
        return false;
    }
    const float span = PassSpan(car.v);
    if (leader.gap < kClearShare * span + 1.0f) {
        return false; // too near to pull out round it
    }
    // The stopped cars ahead, nose to tail, are passed in one go; there must be room to come
    // back in after the last of them.
    const std::vector<Entry>& list = byLane_[static_cast<std::size_t>(car.lane)];
    const auto self = std::find_if(list.begin(), list.end(),
                                   [&](const Entry& entry) { return entry.car == index; });
    if (self == list.end()) {
        return false;
    }
    const auto count = static_cast<std::ptrdiff_t>(list.size());
    const std::ptrdiff_t at = self - list.begin();
    const float room = car.length + 2.0f * (params_.minGap + kReturnMargin);
    float lastAhead = -1.0f;
    float lastLength = 0.0f;
    for (std::ptrdiff_t k = 1; k < count; ++k) {
        std::ptrdiff_t next = at + k;
        if (next >= count) {
            if (!lane.spline.closed()) {
                break;
            }
            next -= count;
        }
        const Entry& entry = list[static_cast<std::size_t>(next)];
        float ahead = entry.s - car.s;
        if (lane.spline.closed()) {
            ahead = lane.spline.Wrap(ahead);
        }
        if (lastAhead >= 0.0f && ahead - lastAhead - 0.5f * (entry.length + lastLength) >= room) {
            break; // room to come back in
        }
        if (!(entry.v < kBlockerSpeed) || entry.v < -0.5f || ahead > kLongestPass) {
            return false; // a moving car with no room behind it, or one coming this way
        }
        lastAhead = ahead;
        lastLength = entry.length;
    }
    if (lastAhead < 0.0f) {
        return false; // what it follows is on the next lane
    }
    const float clear = lastAhead + 0.5f * (car.length + lastLength) + kReturnMargin;
    const float distance = clear + span;
    if (!lane.spline.closed() && car.s + distance + 10.0f > lane.spline.Length()) {
        return false;
    }
    const float top = network_->DesiredSpeed(car.lane, car.s) * car.speedFactor;
    const float seconds = PassSeconds(distance, car.v, top, params_.maxAcceleration);
    car.passS = network_->AlongPassLane(car.lane, car.s);
    if (!PassLaneClear(car, index, distance, seconds)) {
        return false;
    }
    car.passing = true;
    car.returning = false;
    car.across = 0.0f;
    car.passSpan = span;
    car.passTarget = lastAhead;
    car.passTargetLength = lastLength;
    ++passesBegun_;
    return true;
}

void TrafficModel::StepAcross(int index, float distance) {
    ModelCar& car = cars_[static_cast<std::size_t>(index)];
    car.passTarget -= distance;
    const float share = distance / std::max(1.0f, car.passSpan);
    if (car.returning) {
        car.across = std::max(0.0f, car.across - share);
        if (car.across <= 0.0f) {
            car.passing = false;
            car.returning = false;
            ++passesDone_;
        }
        return;
    }
    car.across = std::min(1.0f, car.across + share);
    const bool past =
        car.passTarget < -(0.5f * (car.length + car.passTargetLength) + kReturnMargin);
    if (past && car.across >= 1.0f) {
        const Gaps gaps = GapsAt(car.lane, car.s, car.length, index);
        car.returning = gaps.ahead > params_.minGap && gaps.behind > kReturnMargin;
    }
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
    return Lead(index);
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
    const int lane = car.lane;
    const float before = car.s;
    car.s = std::max(0.0f, s);
    Settle(car, random);
    if (car.passing && car.lane == lane && network_->ValidLane(lane)) {
        const LaneSpline& spline = network_->lane(lane).spline;
        float moved = car.s - before;
        if (spline.closed()) {
            const float length = spline.Length();
            moved = engine::Mathf::Repeat(moved + 0.5f * length, length) - 0.5f * length;
        }
        StepAcross(index, std::max(0.0f, moved));
    }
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
        if (car.passing && !network_->ValidLane(lane.passLane)) {
            // It left the road it passed on (moved onto another lane): back in lane.
            car.passing = car.returning = false;
            car.across = 0.0f;
        }
        if (car.passing) {
            car.passS = network_->AlongPassLane(car.lane, car.s, car.passS);
        }
    }
    Sort();

    std::vector<Leader>& leaders = leaders_;
    leaders.assign(cars_.size(), Leader{});
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        ModelCar& car = cars_[i];
        if (car.lane < 0) {
            continue;
        }
        const int index = static_cast<int>(i);
        leaders[i] = Lead(index);
        if (car.stopped) {
            car.acceleration = 0.0f;
            continue;
        }
        if (TryPass(index, leaders[i])) {
            Sort(); // the cars after it see it in the pass lane
            leaders[i] = Lead(index);
        }
        // Behind a stopped car it may pass, a driver keeps room to pull out.
        float gap = leaders[i].gap;
        if (!car.passing && network_->ValidLane(network_->lane(car.lane).passLane) &&
            leaders[i].speed < kBlockerSpeed && std::isfinite(gap)) {
            gap = std::max(1e-3f, gap - kPassRoom);
        }
        const float desired = network_->DesiredSpeed(car.lane, car.s) * car.speedFactor;
        car.acceleration = IdmAcceleration(params_, car.v, desired, gap, car.v - leaders[i].speed);
    }

    for (std::size_t i = 0; i < cars_.size(); ++i) {
        ModelCar& car = cars_[i];
        if (car.lane < 0) {
            continue;
        }
        if (car.external) {
            continue; // moved across by `MoveTo`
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
        if (car.passing) {
            StepAcross(static_cast<int>(i), advance);
        }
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
            gaps.aheadSpeed = entry.v;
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
