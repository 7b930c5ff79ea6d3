/*
 * Tests how virtual cameras share one real camera. The brain copies the pose and field of view of
 * the live virtual camera with the highest priority into the view, and restores the view's own
 * field of view when none is left. The second test separates the object's transform, which only
 * aims, from the shown pose, which adds roll, shake and offset.
 */
#include "kit/camera/VirtualCamera.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

namespace kit::camera {
namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        engine::GameObject* main = engine.CreateObject("Main");
        main->SetTag(std::string(engine::Camera::kMainCameraTag));
        view = main->AddComponent<engine::Camera>();
        // Differs from the 30 and 40 of the virtual cameras, so a restored view can be told from
        // one still being driven.
        view->SetFieldOfView(55.0f);
        engine.CreateObject("Brain")->AddComponent<CameraBrain>();
        target = engine.CreateObject("Target");
        target->transform().SetPosition({0.0f, 0.0f, 10.0f});
        // Gives cameras[0] priority 10 and field of view 30 at x = 0, and cameras[1] priority 11
        // and field of view 40 at x = 1. The second therefore wins while both are live.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* object = engine.CreateObject("Virtual");
            object->transform().SetPosition({static_cast<float>(i), 5.0f, 0.0f});
            cameras[i] = object->AddComponent<VirtualCamera>();
            cameras[i]->lookAt = &target->transform();
            cameras[i]->priority = 10 + i;
            cameras[i]->lens.fieldOfView = 30.0f + 10.0f * static_cast<float>(i);
        }
    }

    engine::Engine engine{{.echoLog = false}};
    // Plain pointers to objects and components created through the engine above; the fixture never
    // deletes them.
    engine::Camera* view = nullptr;
    engine::GameObject* target = nullptr;
    VirtualCamera* cameras[2] = {};
};

TEST_F(VirtualCameraTest, TheBrainShowsTheHighestLiveCameraAndHandsTheViewBack) {
    engine.RunFrame();
    EXPECT_FLOAT_EQ(view->fieldOfView(), 40.0f);
    EXPECT_EQ(view->transform().position(), cameras[1]->transform().position());
    // Switching off the whole object and disabling just the component, as done further down, both
    // take a camera out of the running.
    cameras[1]->gameObject().SetActive(false);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(view->fieldOfView(), 30.0f);
    cameras[0]->SetEnabled(false);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(view->fieldOfView(), 55.0f);
}

TEST_F(VirtualCameraTest, RollShakeAndOffsetMoveOnlyWhatIsShown) {
    VirtualCamera& camera = *cameras[1];
    camera.lens.dutch = 20.0f;
    camera.noise = {0.75f, 0.75f};
    camera.bodyOffset = {0.0f, 0.0f, -2.0f};
    engine.RunFor(1.0f);
    // Computed from the object's own position, without the offset, because that is where the aim
    // is taken from.
    const engine::Quaternion aim = engine::Quaternion::LookRotation(target->transform().position() -
                                                                    camera.transform().position());
    // The object aims at the target, unrolled and unshaken.
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(camera.transform().rotation(), aim, 0.01f));
    // The picture is rolled (and shaken a little) about it, from two metres back.
    const float off = engine::Quaternion::Angle(camera.shownRotation(), aim);
    // The roll of 20 degrees should dominate; the 3 degrees on either side leave room for the
    // shake.
    EXPECT_GT(off, 17.0f);
    EXPECT_LT(off, 23.0f);
    // The offset has length 2, and the tight tolerance also means that the shake turns the picture
    // without shifting its position.
    EXPECT_NEAR(engine::Vector3::Distance(camera.shownPosition(), camera.transform().position()),
                2.0f, 1e-4f);
    EXPECT_EQ(view->transform().rotation(), camera.shownRotation());
}

} // namespace
} // namespace kit::camera
