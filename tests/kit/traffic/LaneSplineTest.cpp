#include "kit/traffic/LaneSpline.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "kit/traffic/RoadNetwork.h"
#include "kit/traffic/ViewVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit::traffic {
namespace {

using engine::Vector3;

constexpr float kPi = engine::Mathf::Pi;

std::vector<Vector3> Circle(float radius, int points) {
    std::vector<Vector3> result;
    for (int i = 0; i < points; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(points);
        result.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    }
    return result;
}

struct SplineCase {
    std::string name;
    std::vector<Vector3> points;
    bool closed;
};

// Distance along the lane must be exact: walking the spline in small steps of s, the chords add
// up to s (a chord of 5 cm is shorter than its arc by far less than a micrometre here), and each
// step's chord is the step itself.
TEST(LaneSplineTest, DistanceAlongTheLaneIsExactToOneCentimetre) {
    const std::vector<SplineCase> cases = {
        {"straight, uneven spacing",
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 40}, {0, 0, 42}, {0, 0, 100}},
         false},
        {"hill and bends",
         {{0, 0, 0}, {10, 2, 30}, {-5, 6, 60}, {20, 4, 75}, {40, 0, 70}, {45, -3, 120}},
         false},
        {"hairpin",
         {{0, 0, 0}, {0, 0, 50}, {8, 0, 62}, {20, 0, 62}, {28, 0, 50}, {28, 0, 0}},
         false},
        {"closed loop, uneven",
         {{0, 0, 0}, {100, 0, 0}, {103, 0, 2}, {100, 5, 80}, {0, 0, 60}},
         true},
    };
    float worst = 0.0f;
    for (const SplineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LaneSpline spline(c.points, c.closed);
        const float step = 0.05f;
        double walked = 0.0;
        float worstHere = 0.0f;
        Vector3 previous = spline.Position(0.0f);
        const auto steps = static_cast<int>(std::floor(spline.Length() / step));
        for (int i = 1; i <= steps; ++i) {
            const float s = step * static_cast<float>(i);
            const Vector3 here = spline.Position(s);
            const float chord = Vector3::Distance(previous, here);
            walked += static_cast<double>(chord);
            worstHere =
                std::max(worstHere, static_cast<float>(std::fabs(walked - static_cast<double>(s))));
            ASSERT_NEAR(chord, step, 1e-3f) << "at s = " << s;
            // The tangent points along the chord just walked.
            ASSERT_GT(Vector3::Dot(spline.Tangent(s), (here - previous).Normalized()), 0.999f);
            previous = here;
        }
        const float rest = Vector3::Distance(previous, spline.Position(spline.Length()));
        EXPECT_NEAR(walked + static_cast<double>(rest), static_cast<double>(spline.Length()), 0.01);
        EXPECT_LT(worstHere, 0.01f);
        worst = std::max(worst, worstHere);
    }
    // A straight lane is the straight line itself, point for point.
    const LaneSpline straight({{0, 0, 0}, {0, 0, 1}, {0, 0, 40}, {0, 0, 100}}, false);
    EXPECT_NEAR(straight.Length(), 100.0f, 0.01f);
    for (const float s : {0.0f, 0.5f, 20.0f, 41.0f, 77.7f, 100.0f}) {
        EXPECT_TRUE(Vector3::ApproxEqual(straight.Position(s), {0, 0, s}, 0.01f)) << s;
    }
    std::cout << "[ figures  ] arc-length drift over the test lanes: max " << worst * 1000.0f
              << " mm\n";
}

// A cursor only saves searching: driving on, jumping back, wrapping around a loop, or coming
// from another lane, every look-up gives the very bits a fresh look-up gives.
TEST(LaneSplineTest, LookUpsFromACursorGiveTheSameBitsAsFreshOnes) {
    const LaneSpline loop(Circle(40.0f, 9), true);
    const LaneSpline other({{0, 0, 0}, {0, 0, 300}, {50, 0, 400}}, false);
    LaneSpline::Cursor cursor;
    (void)other.Position(390.0f, cursor); // a cursor left by another lane, far along it
    std::vector<float> walk;
    for (float s = -3.0f; s < 2.2f * loop.Length(); s += 0.7f) {
        walk.push_back(s); // driving on, around the loop twice
    }
    walk.insert(walk.end(), {5.0f, 200.0f, 1.0f, 1e9f, -1e9f, loop.Length(), 0.0f});
    for (const float s : walk) {
        Vector3 position, tangent, fresh, freshTangent;
        loop.Pose(s, position, tangent, cursor);
        loop.Pose(s, fresh, freshTangent);
        ASSERT_TRUE(position == fresh && tangent == freshTangent) << "at s = " << s;
        ASSERT_TRUE(loop.Position(s, cursor) == fresh) << "at s = " << s;
        ASSERT_TRUE(loop.Tangent(s, cursor) == freshTangent) << "at s = " << s;
    }
}

TEST(LaneSplineTest, WrapsClosedLanesAndClampsOpenOnes) {
    const LaneSpline loop(Circle(50.0f, 12), true);
    const float length = loop.Length();
    EXPECT_NEAR(length, 2.0f * kPi * 50.0f, 2.0f); // a spline through 12 points of a circle
    EXPECT_TRUE(Vector3::ApproxEqual(loop.Position(length + 10.0f), loop.Position(10.0f), 1e-2f));
    EXPECT_TRUE(Vector3::ApproxEqual(loop.Position(-10.0f), loop.Position(length - 10.0f), 1e-2f));
    EXPECT_NEAR(loop.Curvature(33.0f), 1.0f / 50.0f, 0.002f);

    const LaneSpline open({{0, 0, 0}, {0, 0, 10}}, false);
    EXPECT_TRUE(Vector3::ApproxEqual(open.Position(-5.0f), {0, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::ApproxEqual(open.Position(50.0f), {0, 0, 10}, 1e-4f));

    // Nearest points, on the loop and beside it, and a local search that follows a car.
    for (const float s : {0.0f, 5.0f, 100.0f, length - 1.0f}) {
        const Vector3 beside = loop.Position(s) + Vector3::Up * 1.5f;
        EXPECT_NEAR(loop.Wrap(loop.Project(beside) - s + length / 2.0f), length / 2.0f, 0.02f) << s;
        EXPECT_NEAR(loop.Wrap(loop.ProjectNear(beside, s + 3.0f, 6.0f) - s + length / 2.0f),
                    length / 2.0f, 0.02f)
            << s;
    }

    for (const auto& bad : std::vector<std::vector<Vector3>>{
             {}, {{1, 1, 1}}, {{1, 1, 1}, {1, 1, 1.0001f}}, {{0, 0, 0}, {0, 0, NAN}}}) {
        EXPECT_THROW(LaneSpline(bad, false), std::invalid_argument);
    }
    EXPECT_THROW(LaneSpline({{0, 0, 0}, {0, 0, 10}}, true), std::invalid_argument);
}

// Lanes keep their offset from the centre line, run the right way, link at junctions and slow
// down for curves.
TEST(RoadNetworkTest, LanesFollowTheCentreLineAtTheirOffsets) {
    const std::vector<Vector3> centre = {{0, 0, 0}, {0, 0, 100}, {40, 2, 180}, {120, 4, 200}};
    RoadNetwork network;
    const std::vector<int> lanes = network.AddRoad(centre, false,
                                                   {{1.75f, LaneDirection::Forward, 20.0f},
                                                    {5.25f, LaneDirection::Forward, 20.0f},
                                                    {-1.75f, LaneDirection::Backward, 20.0f}});
    ASSERT_EQ(lanes.size(), 3u);
    const LaneSpline centreSpline(centre, false);
    const float offsets[] = {1.75f, 5.25f, -1.75f};
    float worst = 0.0f;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const LaneSpline& spline = network.lane(lanes[i]).spline;
        for (float s = 2.0f; s < spline.Length() - 2.0f; s += 3.0f) {
            const Vector3 p = spline.Position(s);
            const float along = centreSpline.Project(p);
            const Vector3 right =
                Vector3::Cross(Vector3::Up, centreSpline.Tangent(along)).Normalized();
            const float offset = Vector3::Dot(p - centreSpline.Position(along), right);
            worst = std::max(worst, std::fabs(offset - offsets[i]));
            const float heading = Vector3::Dot(spline.Tangent(s), centreSpline.Tangent(along));
            if (offsets[i] > 0.0f) {
                ASSERT_GT(heading, 0.99f);
            } else {
                ASSERT_LT(heading, -0.99f);
            }
        }
    }
    EXPECT_LT(worst, 0.02f);

    network.Link(lanes[0], lanes[2]);
    EXPECT_EQ(network.lane(lanes[0]).next, std::vector<int>{lanes[2]});
    EXPECT_EQ(network.lane(lanes[2]).previous, std::vector<int>{lanes[0]});
    EXPECT_THROW(network.Link(lanes[0], 99), std::out_of_range);
    EXPECT_THROW(network.lane(-1), std::out_of_range);
    EXPECT_THROW(network.AddLane(LaneSpline({{0, 0, 0}, {0, 0, 10}}, false), 0.0f),
                 std::invalid_argument);

    // A hairpin of radius 20 m: at most √(3·20) ≈ 7.7 m/s at its apex, the limit well before it,
    // and a gentle slowdown in between.
    RoadNetwork hairpin(3.0f);
    std::vector<Vector3> points = {{0, 0, -200}, {0, 0, -100}};
    for (int i = 0; i <= 12; ++i) {
        const float angle = kPi * static_cast<float>(i) / 12.0f;
        points.emplace_back(20.0f - 20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle));
    }
    points.emplace_back(40.0f, 0.0f, -100.0f);
    const int lane = hairpin.AddLane(LaneSpline(points, false), 20.0f);
    const LaneSpline& spline = hairpin.lane(lane).spline;
    const float apex = spline.Project({20.0f, 0.0f, 20.0f});
    EXPECT_LT(hairpin.DesiredSpeed(lane, apex), std::sqrt(3.0f * 20.0f) * 1.05f);
    EXPECT_FLOAT_EQ(hairpin.DesiredSpeed(lane, 5.0f), 20.0f);
    float previous = hairpin.DesiredSpeed(lane, 0.0f);
    for (float s = 1.0f; s < apex; s += 1.0f) {
        const float speed = hairpin.DesiredSpeed(lane, s);
        // v·dv/ds is the deceleration a car following the profile needs.
        EXPECT_LE((previous * previous - speed * speed) / 2.0f, 1.05f) << s;
        previous = speed;
    }
}

// The view volume of a camera at the origin looking along +z (60° vertical, 16:9, 0.3-100 m),
// and of one turned to look along +x.
TEST(ViewVolumeTest, SeesWhatIsInsideTheFrustumOnly) {
    const ViewVolume ahead({0, 0, 0}, engine::Quaternion::Identity, 60.0f, 16.0f / 9.0f, 0.3f,
                           100.0f);
    const ViewVolume right({0, 0, 0}, engine::Quaternion::Euler(0, 90, 0), 60.0f, 16.0f / 9.0f,
                           0.3f, 100.0f);
    struct Case {
        const ViewVolume* view;
        Vector3 center;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {&ahead, {0, 0, 10}, 0.0f, true},     {&ahead, {0, 0, -10}, 0.0f, false},
        {&ahead, {0, 0, 150}, 0.0f, false},   {&ahead, {0, 0, 101}, 2.0f, true},
        {&ahead, {9, 0, 10}, 0.0f, true},     {&ahead, {11, 0, 10}, 0.0f, false},
        {&ahead, {11, 0, 10}, 2.0f, true},    {&ahead, {0, 5, 10}, 0.0f, true},
        {&ahead, {0, 6.5f, 10}, 0.0f, false}, {&ahead, {0, 0, -2}, 1.0f, false},
        {&right, {10, 0, 0}, 0.0f, true},     {&right, {0, 0, 10}, 0.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.view->Sees(c.center, c.radius), c.seen)
            << c.center.x << ", " << c.center.y << ", " << c.center.z << " r " << c.radius;
    }
    EXPECT_FALSE(ViewVolume().Sees({0, 0, 10}, 100.0f));
}

} // namespace
} // namespace kit::traffic
