/*
 * Compares the component's rotation with one the test accumulates itself, frame by frame, from
 * direction, speed and frame time. A second test stops game time and expects no turn at all.
 */
#include "game/lobby/Rotator.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(RotatorTest, TurnsByDirTimesSpeedTimesFrameTimeAboutItsOwnAxes) {
    engine::Engine engine({.echoLog = false});
    engine::GameObject* spinner = engine.CreateObject("Spinner");
    // Tipped over, so a turn about its own y differs from one about the world's.
    spinner->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* rotator = spinner->AddComponent<Rotator>();
    rotator->dir = {0.0f, 1.0f, 0.0f};
    rotator->speed = 60.0f;

    // Taken before the first frame, so both rotations start from the same tipped pose.
    engine::Quaternion expected = spinner->transform().rotation();
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame();
        // Multiplying the new turn on the right applies it about the object's own axes; on the
        // left it would turn about the world's.
        expected =
            expected * engine::Quaternion::Euler(0.0f, 60.0f * engine.time().deltaTime(), 0.0f);
    }
    // Comparing a rotated direction avoids a false mismatch, since a quaternion and its negative
    // describe the same rotation. The z axis is perpendicular to the turning axis, so it moves
    // with the turn.
    const engine::Vector3 up = spinner->transform().rotation() * engine::Vector3{0.0f, 0.0f, 1.0f};
    const engine::Vector3 wanted = expected * engine::Vector3{0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(up.x, wanted.x, 1e-4f);
    EXPECT_NEAR(up.y, wanted.y, 1e-4f);
    EXPECT_NEAR(up.z, wanted.z, 1e-4f);
    // Half a second at 60 degrees a second about the tipped object's own y: 30 degrees.
    EXPECT_NEAR(engine::Quaternion::Angle(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f),
                                          spinner->transform().rotation()),
                30.0f, 0.05f);
}

TEST(RotatorTest, StandsStillWhileTheGameIsPaused) {
    engine::Engine engine({.echoLog = false});
    engine::GameObject* spinner = engine.CreateObject("Spinner");
    spinner->AddComponent<Rotator>()->dir = {1.0f, 1.0f, 1.0f};
    // A time scale of 0 makes the frame time 0, so the turn is zero whatever the speed.
    engine.time().SetTimeScale(0.0f);
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(
        engine::Quaternion::Angle(engine::Quaternion::Identity, spinner->transform().rotation()),
        0.0f);
}

} // namespace
} // namespace game::test
