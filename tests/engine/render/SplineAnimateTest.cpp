/*
 * Checks a spline that is walked by distance and a component that moves its object along one by
 * elapsed time. SetElapsedTime does the work at once, without a frame: it turns seconds into a
 * place on the path by duration and loop mode, sets position and facing, and raises onCompleted at
 * the end of a single walk. Path and duration must be usable before the call, or it throws.
 */
#include "engine/render/SplineAnimate.h"

#include "engine/EngineFixture.h"
#include "engine/math/Spline.h"
#include "engine/object/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine::test {
namespace {

TEST(SplineTest, WalksByDistanceThroughItsKnots) {
    // Knots unevenly spaced on a straight line: halfway is halfway in metres.
    const Spline line({{0, 0, 0}, {1, 0, 0}, {9, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(line.length(), 10.0f, 1e-3f);
    EXPECT_TRUE(Vector3::ApproxEqual(line.Evaluate(0.5f), {5, 0, 0}, 1e-2f));
    // Positions outside 0 to 1 are held at the ends of an open spline.
    EXPECT_TRUE(Vector3::ApproxEqual(line.Evaluate(-1.0f), {0, 0, 0}));
    EXPECT_TRUE(Vector3::ApproxEqual(line.Evaluate(2.0f), {10, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::ApproxEqual(line.Tangent(0.3f), Vector3::Right, 1e-3f));

    // A closed square passes every knot and comes back to its start, turning smoothly.
    const Spline loop({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    EXPECT_TRUE(Vector3::ApproxEqual(loop.Evaluate(0.0f), loop.Evaluate(1.0f), 1e-4f));
    // By symmetry a quarter of the way round is the second knot.
    EXPECT_TRUE(Vector3::ApproxEqual(loop.Evaluate(0.25f), {4, 0, 0}, 0.05f));
    EXPECT_GT(loop.length(), 12.0f);
    EXPECT_LT(loop.length(), 17.0f); // it bulges out past the square's corners
    // The direction just before the seam nearly equals that at the start, so the closed path has
    // no corner there.
    EXPECT_GT(Vector3::Dot(loop.Tangent(0.0f), loop.Tangent(0.999f)), 0.99f);

    // One knot gives no path to walk, so the spline counts as empty.
    EXPECT_TRUE(Spline({{1, 2, 3}}).empty());
}

class SplineAnimateTest : public EngineTest {
protected:
    SplineAnimateTest() {
        Engine::BuildScope scope(engine);
        GameObject* parent = Make("Yard");
        parent->transform().SetPosition({100.0f, 0.0f, 0.0f});
        walker = Make("Guide", &parent->transform())->AddComponent<SplineAnimate>();
        walker->path = std::make_shared<Spline>(std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}});
        // Ten seconds for ten units makes z equal to the elapsed seconds, which keeps the expected
        // values easy to read.
        walker->duration = 10.0f;
        walker->onCompleted.AddListener([this] { ++completed; });
    }

    SplineAnimate* walker = nullptr;
    int completed = 0;
};

TEST_F(SplineAnimateTest, PlacesItsObjectByElapsedTimeInItsParentsSpace) {
    struct Row {
        SplineAnimate::Loop loop;
        float seconds;
        float z;
    };
    // Once holds 25 s at the end, z = 10. Repeat wraps by the duration: 12.5 becomes 2.5, and -2.5
    // becomes 7.5.
    const Row rows[] = {{SplineAnimate::Loop::Once, 2.5f, 2.5f},
                        {SplineAnimate::Loop::Once, 25.0f, 10.0f},
                        {SplineAnimate::Loop::Repeat, 12.5f, 2.5f},
                        {SplineAnimate::Loop::Repeat, -2.5f, 7.5f}};
    for (const Row& row : rows) {
        walker->loop = row.loop;
        walker->SetElapsedTime(row.seconds);
        // The path starts at zero in the parent's space, so the parent's x of 100 must appear in
        // the world position.
        EXPECT_TRUE(
            Vector3::ApproxEqual(walker->transform().position(), {100.0f, 0.0f, row.z}, 0.02f))
            << row.seconds;
        EXPECT_TRUE(Vector3::ApproxEqual(walker->transform().forward(), Vector3::Forward, 1e-3f));
    }
}

TEST_F(SplineAnimateTest, ReachingTheEndOnceIsRaisedOnceForEachWalk) {
    // The event belongs to the step from 9.9 to 10; the later times are past the end and must not
    // raise it again.
    for (float t : {5.0f, 9.9f, 10.0f, 12.0f, 15.0f}) {
        walker->SetElapsedTime(t);
    }
    EXPECT_EQ(completed, 1);
    // Going back before the end makes the event ready to be raised once more.
    walker->SetElapsedTime(0.0f); // a new walk
    walker->SetElapsedTime(11.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(SplineAnimateTest, RefusesWhatItCannotWalkAndStaysPut) {
    walker->SetElapsedTime(5.0f);
    const Vector3 at = walker->transform().position();
    EXPECT_THROW(walker->SetElapsedTime(std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    walker->duration = 0.0f;
    EXPECT_THROW(walker->SetElapsedTime(1.0f), std::invalid_argument);
    // Restored so that the next refusals come from the path and not from the duration.
    walker->duration = 10.0f;
    walker->path = std::make_shared<Spline>(std::vector<Vector3>{{3, 3, 3}});
    EXPECT_THROW(walker->SetElapsedTime(1.0f), std::runtime_error);
    walker->path = nullptr;
    EXPECT_THROW(walker->SetElapsedTime(1.0f), std::runtime_error);
    // The object is still where the last valid call put it, so the refusals did not move it.
    EXPECT_TRUE(Vector3::ApproxEqual(walker->transform().position(), at));
}

} // namespace
} // namespace engine::test
