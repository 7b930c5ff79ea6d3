// Camera switching: the list the start routine builds, stepping and wrapping round, the buttons
// that go with the cockpit camera, the door button, and switching before or during the start.

#include "game/cameras/CameraManager.h"

#include "../../engine/EngineFixture.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {
namespace {

class CameraManagerTest : public ::testing::Test {
protected:
    engine::GameObject* Camera(const std::string& name, const char* tag = nullptr) {
        engine::GameObject* object = engine().CreateObject(name);
        object->AddComponent<engine::Camera>();
        if (tag != nullptr) {
            object->SetTag(tag);
        }
        return object;
    }

    /// A scene with the named cameras, a cockpit camera when asked, the three buttons and a car
    /// with or without opening doors; one frame run, so the list is filled.
    void Build(std::vector<std::string> names, bool cockpit, bool doors = true) {
        for (const std::string& name : names) {
            if (name != "Missing") {
                Camera(name);
            }
        }
        if (cockpit) {
            Camera("Cockpit", "FPS_camera");
        }
        engine::GameObject* car = engine().CreateObject("Car");
        car->AddComponent<engine::Rigidbody>();
        car->AddComponent<kit::vehicle::VehicleController>()->hasDoors = doors;
        settings_ = engine().CreateObject("Settings");
        settings_->SetActive(false);
        photo_ = engine().CreateObject("Photo");
        door_ = engine().CreateObject("Door");
        manager_ = engine().CreateObject("Cameras")->AddComponent<CameraManager>();
        manager_->camerasName = std::move(names);
        manager_->SettingsFpsCamera = settings_;
        manager_->ButtonForPhotoMode = photo_;
        manager_->OpenDoorButton = door_;
        engine().RunFrame();
    }

    std::string Current() const {
        const engine::Camera* camera = engine::Camera::Main(*engine_);
        return camera != nullptr ? camera->gameObject().name() : "none";
    }

    engine::Engine& engine() { return *engine_; }
    /// A fresh scene for each case of a table.
    void Restart() {
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Settings{.echoLog = false});
    }

    std::unique_ptr<engine::Engine> engine_ =
        std::make_unique<engine::Engine>(engine::Engine::Settings{.echoLog = false});
    CameraManager* manager_ = nullptr;
    engine::GameObject* settings_ = nullptr;
    engine::GameObject* photo_ = nullptr;
    engine::GameObject* door_ = nullptr;
};

TEST_F(CameraManagerTest, StepsThroughTheCamerasAndRoundWithTheCockpitButtonsAlong) {
    struct Case {
        std::vector<std::string> names;
        bool cockpit;
        std::vector<std::string> cycle; // shown after each press, starting from the first
    };
    const std::vector<Case> cases = {
        {{"Chase", "Follow"}, true, {"Follow", "Cockpit", "Chase", "Follow"}},
        {{"Chase", "Follow", "Orbit"}, true, {"Follow", "Orbit", "Cockpit", "Chase"}},
        {{"Chase", "Follow", "Orbit"}, false, {"Follow", "Orbit", "Chase", "Follow"}},
        // A name with no camera behind it is passed over.
        {{"Chase", "Missing", "Orbit"}, true, {"Orbit", "Cockpit", "Chase", "Orbit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size() + (c.cockpit ? 1 : 0));
        Restart();
        Build(c.names, c.cockpit);
        EXPECT_EQ(manager_->Cams.size(), c.names.size() + (c.cockpit ? 1u : 0u));
        EXPECT_EQ(Current(), "Chase");
        for (const std::string& expected : c.cycle) {
            manager_->NextCam();
            engine().RunFrame();
            EXPECT_EQ(Current(), expected);
            const bool cockpit = expected == "Cockpit";
            EXPECT_EQ(settings_->activeSelf(), cockpit);
            EXPECT_EQ(photo_->activeSelf(), !cockpit);
            EXPECT_EQ(door_->activeSelf(), !cockpit);
        }
    }
}

TEST_F(CameraManagerTest, AMissingNameIsReportedOnceAndLeavesItsPlaceEmpty) {
    Build({"Chase", "Missing"}, true);
    EXPECT_TRUE(engine().log().Contains("no active object \"Missing\" with a camera",
                                        engine::LogLevel::Error));
    EXPECT_FALSE(manager_->Cams[1]);
    EXPECT_TRUE(manager_->Cams[2]);
}

TEST_F(CameraManagerTest, ACarWithoutDoorsNeverShowsTheDoorButton) {
    Build({"Chase", "Follow"}, true, false);
    EXPECT_FALSE(door_->activeSelf());
    for (int i = 0; i < 3; ++i) {
        manager_->NextCam();
        EXPECT_FALSE(door_->activeSelf());
    }
}

TEST_F(CameraManagerTest, DirectChoiceLeavesTheStepsWhereTheyWere) {
    Build({"Chase", "Follow", "Orbit"}, true);
    manager_->ActivateCam(2);
    EXPECT_EQ(manager_->CameraID, 0);
    EXPECT_TRUE(manager_->Cams[2]->enabled());
    EXPECT_FALSE(manager_->Cams[0]->enabled());
    manager_->NextCam();
    EXPECT_EQ(manager_->CameraID, 1);
    manager_->ActivateCam(9);
    EXPECT_TRUE(engine().log().Contains("no camera 9 among 4", engine::LogLevel::Error));
}

// Before the start routine nothing switches; in the frame the routine starts the list exists
// but is empty, and a press then must not fail: the end of that frame shows the chosen camera.
TEST_F(CameraManagerTest, SwitchingBeforeOrDuringTheStartDoesNotFail) {
    Camera("Chase");
    Camera("Follow");
    Camera("Cockpit", "FPS_camera");
    manager_ = engine().CreateObject("Cameras")->AddComponent<CameraManager>();
    manager_->camerasName = {"Chase", "Follow"};
    manager_->NextCam();
    EXPECT_EQ(manager_->CameraID, 0);

    auto* presser = engine().CreateObject("Presser")->AddComponent<engine::test::Probe>();
    presser->onUpdate = [this](engine::test::Probe& self) {
        if (self.updates == 1) {
            manager_->NextCam();
        }
    };
    engine().RunFrame();
    EXPECT_EQ(manager_->CameraID, 1);
    EXPECT_EQ(Current(), "Follow");
}

} // namespace
} // namespace game::test
