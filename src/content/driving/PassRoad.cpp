#include "content/driving/PassRoad.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace content::driving {

namespace {

// Longest step between samples, and the most the heading turns in one.
constexpr float kMaxStep = 2.0f;
constexpr float kMaxTurnPerStep = 4.0f;
// How fast the grade may change, per metre: 1% every 10 m rounds a crest over ~100 m.
constexpr float kGradeChangePerMetre = 0.001f;

} // namespace

RoadSegment Straight(float length, float grade, RoadBed bed) {
    return {length, 0.0f, grade, bed};
}

RoadSegment Arc(float radius, float degrees, float grade) {
    return {radius * std::abs(degrees) * engine::Mathf::Deg2Rad, degrees, grade, RoadBed::Ground};
}

std::vector<engine::Vector3> PassRoad::CentreLine() const {
    std::vector<engine::Vector3> points;
    points.reserve(samples.size());
    for (const RoadSample& sample : samples) {
        points.push_back(sample.position);
    }
    return points;
}

const RoadSample& PassRoad::At(float s) const {
    const auto found = std::lower_bound(samples.begin(), samples.end(), s,
                                        [](const RoadSample& a, float b) { return a.s < b; });
    if (found == samples.end()) {
        return samples.back();
    }
    if (found != samples.begin() && s - std::prev(found)->s < found->s - s) {
        return *std::prev(found);
    }
    return *found;
}

PassRoad LayRoad(const std::vector<RoadSegment>& segments, const engine::Vector3& start,
                 float heading) {
    using engine::Mathf::Deg2Rad;
    PassRoad road;
    engine::Vector3 position = start;
    float s = 0.0f;
    float grade = segments.empty() ? 0.0f : segments.front().grade;
    const auto sample = [&](RoadBed bed) {
        const float yaw = heading * Deg2Rad;
        const engine::Vector3 level{std::sin(yaw), 0.0f, std::cos(yaw)};
        RoadSample point;
        point.position = position;
        point.s = s;
        point.heading = heading;
        point.forward = (level + engine::Vector3::Up * grade).Normalized();
        point.right = engine::Vector3::Cross(engine::Vector3::Up, level).Normalized();
        point.bed = bed;
        road.samples.push_back(point);
    };
    sample(segments.empty() ? RoadBed::Ground : segments.front().bed);
    for (const RoadSegment& segment : segments) {
        if (!(segment.length > 0.0f)) {
            continue;
        }
        const float turnRate = segment.turn / segment.length; // degrees per metre
        const float step =
            std::min(kMaxStep, kMaxTurnPerStep / std::max(std::abs(turnRate), 1e-4f));
        const int steps = std::max(1, static_cast<int>(std::ceil(segment.length / step)));
        const float ds = segment.length / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            // Heading and grade at the middle of the step keep the bends true to their radius.
            const float nextGrade =
                grade + engine::Mathf::Clamp(segment.grade - grade, -kGradeChangePerMetre * ds,
                                             kGradeChangePerMetre * ds);
            const float midGrade = 0.5f * (grade + nextGrade);
            const float midYaw = (heading + 0.5f * turnRate * ds) * Deg2Rad;
            // The step's length is measured along the slope.
            const float run = ds / std::sqrt(1.0f + midGrade * midGrade);
            position += engine::Vector3{std::sin(midYaw), midGrade, std::cos(midYaw)} * run;
            heading += turnRate * ds;
            grade = nextGrade;
            s += ds;
            sample(segment.bed);
        }
    }
    return road;
}

const std::vector<RoadSegment>& PassSegments() {
    // Right-hand bends are positive. The legs of the hairpin ladder run 32 to 44 m apart, each
    // one 20 m or so above the last.
    static const std::vector<RoadSegment> segments = {
        // The valley floor, and the approach to the mountain.
        Straight(120.0f, 0.0f),
        Arc(200.0f, 30.0f, 0.05f),
        Straight(250.0f, 0.07f),
        Arc(150.0f, -30.0f, 0.07f),
        Straight(200.0f, 0.08f),
        // The ladder of hairpins up the face.
        Arc(18.0f, 180.0f, 0.06f),
        Straight(260.0f, 0.08f),
        Arc(20.0f, -180.0f, 0.06f),
        Straight(260.0f, 0.08f),
        Arc(16.0f, 180.0f, 0.06f),
        Straight(240.0f, 0.07f),
        Arc(22.0f, -180.0f, 0.05f),
        // Up to the saddle, and across it.
        Straight(300.0f, 0.06f),
        Arc(60.0f, 90.0f, 0.03f),
        Straight(180.0f, 0.0f),
        // Down the far side, over the gorge, to the finish.
        Arc(120.0f, -60.0f, -0.06f),
        Straight(300.0f, -0.07f),
        Arc(90.0f, 80.0f, -0.05f),
        Straight(160.0f, -0.01f, RoadBed::Bridge),
        Arc(150.0f, -40.0f, -0.04f),
        Straight(150.0f, 0.0f),
    };
    return segments;
}

} // namespace content::driving
