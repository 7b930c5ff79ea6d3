#include "game/lobby/CustomLockCameraY.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "kit/camera/FreeLookCamera.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

/// A free-look rig following a car at the origin, aimed by the rig, then pinned in height.
struct PinnedRig {
    PinnedRig() : engine({.echoLog = false}) {
        car = engine.CreateObject("Car");
        engine::GameObject* cameraObject = engine.CreateObject("Rig");
        // The pin is added first: the execution order, not the order of adding, puts it last.
        pin = cameraObject->AddComponent<CustomLockCameraY>();
        rig = cameraObject->AddComponent<kit::camera::FreeLookCamera>();
        rig->follow = &car->transform();
        camera = &cameraObject->transform();
    }

    engine::Engine engine;
    engine::GameObject* car = nullptr;
    CustomLockCameraY* pin = nullptr;
    kit::camera::FreeLookCamera* rig = nullptr;
    engine::Transform* camera = nullptr;
};

TEST(CustomLockCameraYTest, ReplacesOnlyTheHeightOfWhereTheRigPutTheCamera) {
    PinnedRig free;
    free.pin->SetEnabled(false);
    free.engine.RunFrame();
    const engine::Vector3 placed = free.camera->position();
    const engine::Vector3 aim = free.camera->forward();

    PinnedRig pinned;
    pinned.pin->m_YPosition = 25.0f;
    pinned.engine.RunFrame();
    EXPECT_EQ(pinned.camera->position().x, placed.x);
    EXPECT_EQ(pinned.camera->position().z, placed.z);
    EXPECT_EQ(pinned.camera->position().y, 25.0f);
    // The rig aimed from the unpinned place; the pin leaves the aim alone.
    EXPECT_EQ(pinned.camera->forward().x, aim.x);
    EXPECT_EQ(pinned.camera->forward().y, aim.y);
    EXPECT_EQ(pinned.camera->forward().z, aim.z);
}

TEST(CustomLockCameraYTest, WithoutARigThatPlacedTheCameraNothingMoves) {
    PinnedRig rig;
    rig.camera->SetPosition({1.0f, 2.0f, 3.0f});
    rig.rig->follow = nullptr;
    rig.engine.RunFrame();
    EXPECT_EQ(rig.camera->position().y, 2.0f);
    rig.rig->follow = &rig.car->transform();
    rig.rig->SetEnabled(false);
    rig.engine.RunFrame();
    EXPECT_EQ(rig.camera->position().y, 2.0f);
}

} // namespace
} // namespace game::test
