// Photo mode and the cockpit camera's placement: each car's four saved values placed at the
// start, unusable ones refused, the values saved only when the settings close, and the photo
// button clearing the interface and the cameras and bringing them back.

#include "game/hud/PhotoModeManager.h"

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/cameras/CameraManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// Holds one engine and plain pointers into it. Every Start replaces the engine, which leaves the
// pointers from the Start before it dangling until they are set again.
class PhotoModeTest : public ::testing::Test {
protected:
    /// A driving scene's photo mode for car `car`, with `saved` stored before it starts, and
    /// with or without a cockpit camera; started by one frame.
    void Start(int car, const std::vector<std::pair<std::string, float>>& saved,
               bool cockpit = true) {
        // A fresh engine gives each case empty preferences and an empty log, so one car's values
        // or errors cannot leak into the next case.
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Settings{.echoLog = false});
        engine::Engine& e = *engine_;
        // The car number and the saved values go in before the first frame, because photo mode
        // reads them as it starts.
        e.prefs().SetInt("CarID", car);
        for (const auto& [key, value] : saved) {
            e.prefs().SetFloat(key, value);
        }
        photo_ = e.CreateObject("Photo")->AddComponent<PhotoModeManager>();
        // The camera hangs under the pivot, so moving the pivot moves the view. Photo mode is
        // handed neither object and has to find them by tag. Without a cockpit the three pointers
        // are not touched, so they are null only if no earlier Start in the test set them.
        if (cockpit) {
            pivot_ = e.CreateObject("Placement");
            pivot_->SetTag("FPS_cameraPIVOT");
            fps_ = e.CreateObject("FpsCamera", &pivot_->transform());
            fps_->SetTag("FPS_camera");
            fpsCamera_ = fps_->AddComponent<engine::Camera>();
        }
        garage_ = e.CreateObject("GarageCamera");
        garage_->SetTag("GGG");
        // The height, sideways and forward sliders drive the pivot's y, x and z. Their ranges are
        // symmetric about zero, while the field of view needs its own limits of 10 to 120, set
        // after the slider is made.
        photo_->Height = AddSlider("Height", 0.6f, &PhotoModeManager::ChangeValueVISOTA);
        photo_->shirina = AddSlider("Sideways", 1.0f, &PhotoModeManager::ChangeValueSHIRINA);
        photo_->vilet = AddSlider("Forward", 1.2f, &PhotoModeManager::ChangeValueVILET);
        photo_->Fov = AddSlider("Fov", 0.0f, &PhotoModeManager::ChangeFovFps);
        photo_->Fov->SetMinValue(10.0f);
        photo_->Fov->SetMaxValue(120.0f);
        hud_ = e.CreateObject("Canvas")->AddComponent<engine::CanvasGroup>();
        photo_->MainCanvas = {hud_};
        chase_ = e.CreateObject("Chase");
        follow_ = e.CreateObject("Follow");
        photo_->MainCamer = chase_;
        photo_->MainCameras = {follow_};
        switch_ = e.CreateObject("Switch");
        settings_ = e.CreateObject("Settings");
        photo_->ButtonForCameras = switch_;
        photo_->ButtonForCamerasSetting = settings_;
        photo_->FreeCamera = e.CreateObject("Free");
        photo_->FreeCamera->SetActive(false);
        manager_ = e.CreateObject("Cameras")->AddComponent<CameraManager>();
        photo_->MyCameraManager = manager_;
        // Runs last, since the start places the saved values using the sliders and objects wired
        // above.
        e.RunFrame();
    }

    // Joins a slider to one of the manager's handlers, as the scene would. The handler takes no
    // argument, so the new value passed to the listener is dropped. photo_ must be set before this
    // is called, because the listener keeps a reference to it, which it tests before each use.
    engine::Slider* AddSlider(const char* name, float range, void (PhotoModeManager::*handler)()) {
        auto* slider = engine_->CreateObject(name)->AddComponent<engine::Slider>();
        slider->SetMinValue(-range);
        slider->SetMaxValue(range);
        slider->onValueChanged.AddListener(
            [photo = engine::Ref<PhotoModeManager>(photo_), handler](float) {
                if (PhotoModeManager* live = photo.Get()) {
                    (live->*handler)();
                }
            });
        return slider;
    }

    std::unique_ptr<engine::Engine> engine_;
    PhotoModeManager* photo_ = nullptr;
    engine::GameObject* pivot_ = nullptr;
    engine::GameObject* fps_ = nullptr;
    engine::Camera* fpsCamera_ = nullptr;
    engine::GameObject* garage_ = nullptr;
    engine::CanvasGroup* hud_ = nullptr;
    engine::GameObject* chase_ = nullptr;
    engine::GameObject* follow_ = nullptr;
    engine::GameObject* switch_ = nullptr;
    engine::GameObject* settings_ = nullptr;
    CameraManager* manager_ = nullptr;
};

// A key is the car number followed by the value's name. These four put car 3's pivot at x -0.3, y
// 0.2, z 0.5 with a field of view of 75.
const std::vector<std::pair<std::string, float>> kCar3 = {{"3visotaCAMERA", 0.2f},
                                                          {"3shirinaCAMERA", -0.3f},
                                                          {"3viletCAMERA", 0.5f},
                                                          {"3fovCAMERA", 75.0f}};

TEST_F(PhotoModeTest, EachCarGetsItsOwnSavedPlacement) {
    struct Case {
        int car;
        engine::Vector3 pivot;
        float fov;
    };
    // All three cars start with the same store, which holds values for car 3 alone. Cars 4 and 0
    // find no keys of their own and stay at the origin with 60 degrees.
    for (const Case c :
         {Case{3, {-0.3f, 0.2f, 0.5f}, 75.0f}, Case{4, {}, 60.0f}, Case{0, {}, 60.0f}}) {
        SCOPED_TRACE("car " + std::to_string(c.car));
        Start(c.car, kCar3);
        EXPECT_TRUE(engine::Vector3::ApproxEqual(pivot_->transform().localPosition(), c.pivot));
        EXPECT_FLOAT_EQ(fpsCamera_->fieldOfView(), c.fov);
    }
    // A value beyond a slider's range is held at its end.
    Start(5, {{"5visotaCAMERA", 5.0f}, {"5fovCAMERA", 150.0f}});
    // The height slider ends at 0.6, so a saved 5 becomes 0.6, and a field of view of 150 becomes
    // 120.
    EXPECT_FLOAT_EQ(pivot_->transform().localPosition().y, 0.6f);
    EXPECT_FLOAT_EQ(fpsCamera_->fieldOfView(), 120.0f);
}

TEST_F(PhotoModeTest, UnusableSavedValuesAreRefusedForTheDefaultPlacement) {
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), 1e30f}) {
        SCOPED_TRACE(bad);
        // Only the forward value is bad, yet the good height of 0.2 and field of view of 75 are
        // dropped too: a placement is taken whole or not at all. 1e30 is finite but still refused,
        // unlike the 5 in the test above, which is held at the slider's end.
        Start(3, {{"3visotaCAMERA", 0.2f}, {"3viletCAMERA", bad}, {"3fovCAMERA", 75.0f}});
        EXPECT_TRUE(engine::Vector3::ApproxEqual(pivot_->transform().localPosition(),
                                                 engine::Vector3::Zero));
        EXPECT_FLOAT_EQ(fpsCamera_->fieldOfView(), 60.0f);
        // Exactly one error is expected, the one naming the bad key, so the good values must not
        // be reported along with it.
        int errors = 0;
        for (const auto& line : engine_->log().Entries()) {
            errors += line.level == engine::LogLevel::Error ? 1 : 0;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(engine_->log().Contains("3viletCAMERA holds no usable placement"));
    }
}

TEST_F(PhotoModeTest, PlacementIsSavedOnlyWhenTheSettingsClose) {
    Start(3, {});
    photo_->OpenFpsSettings();
    EXPECT_FLOAT_EQ(hud_->alpha(), 0.0f);
    // Each SetValue reaches the pivot or the lens at once through its listener, without a frame in
    // between, while the store stays empty until the settings close.
    photo_->Height->SetValue(0.25f);
    photo_->shirina->SetValue(-0.5f);
    photo_->vilet->SetValue(0.75f);
    photo_->Fov->SetValue(90.0f);
    EXPECT_TRUE(
        engine::Vector3::ApproxEqual(pivot_->transform().localPosition(), {-0.5f, 0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(fpsCamera_->fieldOfView(), 90.0f);
    EXPECT_FALSE(engine_->prefs().Find("3visotaCAMERA"));

    photo_->CloseFpsSettings();
    EXPECT_FLOAT_EQ(hud_->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(engine_->prefs().GetFloat("3visotaCAMERA", 0.0f), 0.25f);
    EXPECT_FLOAT_EQ(engine_->prefs().GetFloat("3shirinaCAMERA", 0.0f), -0.5f);
    EXPECT_FLOAT_EQ(engine_->prefs().GetFloat("3viletCAMERA", 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(engine_->prefs().GetFloat("3fovCAMERA", 0.0f), 90.0f);
    // Saving writes under the current car's number only.
    EXPECT_FALSE(engine_->prefs().Find("4visotaCAMERA"));
}

TEST_F(PhotoModeTest, PhotoButtonClearsTheScreenAndPressedAgainBringsBackTheMainCamera) {
    Start(0, {});
    // Starts from a camera other than 0, so that the reset to 0 after the second press can be
    // seen.
    manager_->CameraID = 2;
    photo_->OpenPhotoMode();
    EXPECT_EQ(photo_->flag, 1);
    EXPECT_FLOAT_EQ(hud_->alpha(), 0.0f);
    for (const engine::GameObject* hidden : {chase_, follow_, fps_, switch_, settings_}) {
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    }
    EXPECT_TRUE(photo_->FreeCamera->activeSelf());

    // The second press does not restore everything it hid. The chase camera, the camera switch
    // button and the interface return, while the cockpit camera, the follow camera and the
    // settings button stay off, which fits a CameraID of 0.
    photo_->OpenPhotoMode();
    EXPECT_EQ(photo_->flag, 0);
    EXPECT_FLOAT_EQ(hud_->alpha(), 1.0f);
    EXPECT_TRUE(chase_->activeSelf());
    EXPECT_TRUE(switch_->activeSelf());
    EXPECT_EQ(manager_->CameraID, 0);
    EXPECT_FALSE(fps_->activeSelf());
    EXPECT_FALSE(settings_->activeSelf());
    EXPECT_FALSE(follow_->activeSelf());
    EXPECT_FALSE(photo_->FreeCamera->activeSelf());
}

// Without a cockpit camera the garage's cameras are the ones photo mode clears.
TEST_F(PhotoModeTest, WithoutACockpitCameraTheGarageCamerasAreHidden) {
    Start(0, {}, false);
    // Here the follow camera stays on, whereas with a cockpit camera present the same press turns
    // it off.
    photo_->OpenPhotoMode();
    EXPECT_FALSE(garage_->activeSelf());
    EXPECT_TRUE(follow_->activeSelf());
    photo_->Height->SetValue(0.3f); // no pivot to move: nothing fails
}

} // namespace
} // namespace game

namespace game {
namespace {

// A run that ends while photo mode or the cockpit settings have cleared the interface: its
// result panel is seen, and the placement being tried is not saved.
TEST_F(PhotoModeTest, TheRunsResultsBringTheInterfaceBack) {
    Start(3, {});
    photo_->OpenPhotoMode();
    // Ends photo mode much as a second press would: the flag drops to 0 and the interface and
    // chase camera return.
    photo_->GiveWayToResults();
    EXPECT_EQ(photo_->flag, 0);
    EXPECT_FLOAT_EQ(hud_->alpha(), 1.0f);
    EXPECT_TRUE(chase_->activeSelf());

    photo_->SettingsPanel = engine_->CreateObject("FpsSettings");
    photo_->OpenFpsSettings();
    photo_->Height->SetValue(0.25f);
    // Closes the panel and shows the interface as CloseFpsSettings does, but skips the save. The
    // height of 0.25 was tried on the slider, and its key is still absent afterwards.
    photo_->GiveWayToResults();
    EXPECT_FLOAT_EQ(hud_->alpha(), 1.0f);
    EXPECT_FALSE(photo_->SettingsPanel->activeSelf());
    EXPECT_FALSE(engine_->prefs().Find("3visotaCAMERA"));
}

} // namespace
} // namespace game
