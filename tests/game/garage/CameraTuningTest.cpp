#include "game/garage/CameraTuning.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/garage/T_Rings.h"
#include "kit/camera/FreeLookCamera.h"
#include "kit/tween/Ease.h"
#include "kit/tween/TweenRunner.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using kit::camera::FreeLookCamera;

constexpr float kFrame = 1.0f / 60.0f;

// The three values a swing drives.
struct View {
    float x;
    float y;
    float radius;
};

// The value an OutQuart tween from `start` to `target` shows after `frames` frames of the
// swing's two seconds (it takes its first step on the first frame after it was started).
float Eased(float start, float target, int frames) {
    const double elapsed = static_cast<double>(frames) * static_cast<double>(kFrame);
    const auto t = static_cast<float>(elapsed / static_cast<double>(CameraTuning::kSwingSeconds));
    return start + (target - start) * kit::tween::Evaluate(kit::tween::Ease::OutQuart, t);
}

class CameraTuningTest : public ::testing::Test {
protected:
    // Presets of categories 0, 1 and 2.
    const std::vector<float> kX{0.0f, -60.0f, 120.0f};
    const std::vector<float> kY{0.5f, 0.2f, 0.9f};
    const std::vector<float> kR{3.0f, 2.0f, 5.0f};

    void SetUp() override {
        engine::GameObject* rig = engine_.CreateObject("Camera");
        camera_ = rig->AddComponent<FreeLookCamera>();
        Look({0.0f, 0.5f, 3.0f});
        tuning_ = engine_.CreateObject("CameraTuning")->AddComponent<CameraTuning>();
        tuning_->mainCamera = camera_;
    }

    // The car, created after the garage component as a scene load may do: its profile must
    // still start first.
    void AddCar() {
        engine::GameObject* car = engine_.CreateObject("Car");
        car->SetTag("Player");
        auto* profile = car->AddComponent<T_Rings>();
        profile->X_ForCamera = kX;
        profile->Y_ForCamera = kY;
        profile->R_ForCamera = kR;
    }

    void Look(const View& view) {
        camera_->m_XAxis.value = view.x;
        camera_->m_YAxis.value = view.y;
        camera_->m_Orbits[FreeLookCamera::kMiddleOrbit].radius = view.radius;
    }

    View Seen() const {
        return {camera_->m_XAxis.value, camera_->m_YAxis.value,
                camera_->m_Orbits[FreeLookCamera::kMiddleOrbit].radius};
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.RunFrame();
        }
    }

    int Tweens() { return kit::tween::TweenRunner::For(engine_).activeCount(); }

    engine::Engine engine_{{.echoLog = false}};
    FreeLookCamera* camera_ = nullptr;
    CameraTuning* tuning_ = nullptr;
};

TEST_F(CameraTuningTest, StartCopiesThePresetsOfThePlayerCar) {
    AddCar();
    Frames(1);
    EXPECT_EQ(tuning_->X_ForCamera, kX);
    EXPECT_EQ(tuning_->Y_ForCamera, kY);
    EXPECT_EQ(tuning_->R_ForCamera, kR);
}

TEST_F(CameraTuningTest, WithoutAPlayerCarThePresetsStayAndAnErrorSaysSo) {
    tuning_->X_ForCamera = {7.0f};
    Frames(1);
    EXPECT_EQ(tuning_->X_ForCamera, std::vector<float>{7.0f});
    EXPECT_TRUE(
        tuning_->log().Contains("CameraTuning: no car tagged \"Player\"", engine::LogLevel::Error));
}

TEST_F(CameraTuningTest, SwingEasesAllThreeValuesOverTwoSecondsOfGameTime) {
    AddCar();
    Frames(1);
    tuning_->SelectAngle(2);
    Frames(30);
    const View half = Seen();
    EXPECT_NEAR(half.x, Eased(0.0f, 120.0f, 30), 1e-3f);
    EXPECT_NEAR(half.y, Eased(0.5f, 0.9f, 30), 1e-6f);
    EXPECT_NEAR(half.radius, Eased(3.0f, 5.0f, 30), 1e-5f);
    EXPECT_GT(half.x, 60.0f); // a quartic ease-out has done most of the way after a quarter

    // Paused, the swing holds still.
    engine_.time().SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(Seen().x, half.x);
    engine_.time().SetTimeScale(1.0f);

    Frames(89);
    EXPECT_EQ(Tweens(), 3); // still running a frame short of two seconds
    Frames(1);              // frame 120: two seconds, exactly on the preset
    EXPECT_EQ(Seen().x, 120.0f);
    EXPECT_EQ(Seen().y, 0.9f);
    EXPECT_EQ(Seen().radius, 5.0f);
    EXPECT_EQ(Tweens(), 0);
}

TEST_F(CameraTuningTest, TwoSwingsWithinASecondBothRunAndTheLaterDecides) {
    AddCar();
    Frames(1);
    tuning_->SelectAngle(2);
    Frames(30);
    tuning_->SelectAngle(2); // half a second later, toward the same preset
    Frames(1);
    EXPECT_EQ(Tweens(), 6); // the first swing is not cancelled

    // The second swing takes its start from where the first has got to in the frame it takes
    // its first step, and writes last every frame.
    const float startX = Eased(0.0f, 120.0f, 31);
    const float startRadius = Eased(3.0f, 5.0f, 31);
    Frames(29);
    EXPECT_NEAR(Seen().x, Eased(startX, 120.0f, 30), 1e-3f);
    EXPECT_NEAR(Seen().radius, Eased(startRadius, 5.0f, 30), 1e-5f);
    // Behind where the first swing alone would be by now: the later one decides the view.
    EXPECT_LT(Seen().x, Eased(0.0f, 120.0f, 60) - 1.0f);

    Frames(60); // two seconds after the first call: the first swing is done
    EXPECT_EQ(Tweens(), 3);
    EXPECT_NEAR(Seen().x, Eased(startX, 120.0f, 90), 1e-3f);
    Frames(30); // and the second ends on the preset
    EXPECT_EQ(Tweens(), 0);
    EXPECT_EQ(Seen().x, 120.0f);
    EXPECT_EQ(Seen().radius, 5.0f);
}

TEST_F(CameraTuningTest, AnotherCategoryWithinASecondOverridesTheEarlierSwing) {
    AddCar();
    Frames(1);
    tuning_->SelectAngle(2);
    Frames(20);
    tuning_->SelectAngle(1);
    Frames(10);
    EXPECT_EQ(Tweens(), 6);
    EXPECT_NEAR(Seen().x, Eased(Eased(0.0f, 120.0f, 21), -60.0f, 10), 1e-3f);
    EXPECT_NEAR(Seen().y, Eased(Eased(0.5f, 0.9f, 21), 0.2f, 10), 1e-6f);
    Frames(110); // both done: the later preset holds, not the earlier one
    EXPECT_EQ(Tweens(), 0);
    EXPECT_EQ(Seen().x, -60.0f);
    EXPECT_EQ(Seen().y, 0.2f);
    EXPECT_EQ(Seen().radius, 2.0f);
}

TEST_F(CameraTuningTest, AnIdOutsideAPresetArrayStopsThereWithAnErrorLine) {
    struct Case {
        int id;
        std::vector<float> x, y, r;
        int tweensStarted;
        const char* error;
    };
    const Case cases[] = {
        {3,
         {1.0f, 2.0f, 3.0f},
         {0.1f, 0.2f, 0.3f},
         {1.0f, 2.0f, 3.0f},
         0,
         "X_ForCamera has no entry 3 (it has 3)"},
        {-1, {1.0f}, {0.1f}, {1.0f}, 0, "X_ForCamera has no entry -1 (it has 1)"},
        // The horizontal swing has started when the vertical preset is found missing.
        {1, {1.0f, 2.0f}, {0.1f}, {1.0f, 2.0f}, 1, "Y_ForCamera has no entry 1 (it has 1)"},
        {1, {1.0f, 2.0f}, {0.1f, 0.2f}, {1.0f}, 2, "R_ForCamera has no entry 1 (it has 1)"},
    };
    Frames(1); // no car: the presets are the ones set below
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        engine_.log().Clear();
        tuning_->X_ForCamera = c.x;
        tuning_->Y_ForCamera = c.y;
        tuning_->R_ForCamera = c.r;
        tuning_->SelectAngle(c.id);
        EXPECT_EQ(Tweens(), c.tweensStarted);
        EXPECT_TRUE(engine_.log().Contains(c.error, engine::LogLevel::Error));
        kit::tween::TweenRunner::For(engine_).KillAll();
    }
}

TEST_F(CameraTuningTest, ACameraDestroyedMidSwingEndsItQuietly) {
    AddCar();
    Frames(1);
    tuning_->SelectAngle(1);
    Frames(10);
    engine_.Destroy(&camera_->gameObject());
    Frames(2);
    EXPECT_EQ(Tweens(), 0);
    engine_.log().Clear();
    tuning_->SelectAngle(1); // a swing without a camera is refused
    EXPECT_TRUE(engine_.log().Contains("no free-look camera set", engine::LogLevel::Error));
    EXPECT_EQ(Tweens(), 0);
}

} // namespace
} // namespace game
