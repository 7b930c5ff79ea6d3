// Bodies stepped at 50 Hz and drawn at the display's rate: an interpolating body, and what rides
// on it, is drawn moving evenly from frame to frame; a pose set by code is drawn at once.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::test {
namespace {

constexpr float kHundredKmh = 100.0f / 3.6f;

struct Glide {
    Engine engine{{.echoLog = false}};
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    Transform* part = nullptr; // a part riding on the car, as a wheel or the cabin does

    explicit Glide(RigidbodyInterpolation mode) {
        car = engine.CreateObject("Car");
        car->AddComponent<BoxCollider>();
        body = car->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetInterpolation(mode);
        part = &engine.CreateObject("Cabin", &car->transform())->transform();
        part->SetLocalPosition({0.0f, 1.0f, 0.5f});
        body->SetVelocity(Vector3::Forward * kHundredKmh);
    }

    // How far each of `frames` frames of `seconds` moves `what` as drawn.
    std::vector<float> DrawnSteps(const Transform& what, float seconds, int frames) {
        std::vector<float> steps;
        Vector3 last = what.drawnPosition();
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(seconds);
            const Vector3 now = what.drawnPosition();
            steps.push_back((now - last).Magnitude());
            last = now;
        }
        return steps;
    }
};

// The largest change of a frame's movement from the frame before's, as a share of the mean.
float Unevenness(const std::vector<float>& steps) {
    float mean = 0.0f;
    for (float s : steps) {
        mean += s;
    }
    mean /= static_cast<float>(steps.size());
    float worst = 0.0f;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        worst = std::max(worst, std::fabs(steps[i] - steps[i - 1]));
    }
    return mean > 0.0f ? worst / mean : 1.0f;
}

class DrawnGlide : public ::testing::TestWithParam<int> {};

TEST_P(DrawnGlide, AnInterpolatedBodyAndItsPartsMoveEvenlyEveryFrame) {
    const int fps = GetParam();
    Glide glide(RigidbodyInterpolation::Interpolate);
    const float frame = 1.0f / static_cast<float>(fps);
    glide.DrawnSteps(glide.car->transform(), frame, fps / 2); // past the first step
    EXPECT_LT(Unevenness(glide.DrawnSteps(glide.car->transform(), frame, 2 * fps)), 0.1f);
    const std::vector<float> part = glide.DrawnSteps(*glide.part, frame, 2 * fps);
    EXPECT_LT(Unevenness(part), 0.1f);
    EXPECT_NEAR(part.front(), kHundredKmh * frame, 0.01f * kHundredKmh * frame);
    // One step behind the simulation, never ahead of it.
    const float behind =
        glide.car->transform().position().z - glide.car->transform().drawnPosition().z;
    EXPECT_GE(behind, -1e-4f);
    EXPECT_LE(behind, kHundredKmh * 0.02f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rates, DrawnGlide, ::testing::Values(30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& rate) {
                             return std::to_string(rate.param) + "fps";
                         });

TEST(DrawnPose, WithoutInterpolationA60FpsFrameRepeatsThePoseOfTheFrameBefore) {
    Glide glide(RigidbodyInterpolation::None);
    const std::vector<float> steps = glide.DrawnSteps(glide.car->transform(), 1.0f / 60.0f, 60);
    EXPECT_EQ(*std::min_element(steps.begin(), steps.end()), 0.0f);
    EXPECT_GT(Unevenness(steps), 1.0f);
}

TEST(DrawnPose, APoseSetByCodeIsDrawnAtOnceAndSmoothingResumesAfterTheNextStep) {
    Glide glide(RigidbodyInterpolation::Interpolate);
    glide.DrawnSteps(glide.car->transform(), 1.0f / 60.0f, 30);
    Transform& car = glide.car->transform();
    car.SetPosition({100.0f, 0.0f, 0.0f});
    EXPECT_EQ(car.drawnPosition(), car.position());
    // A frame with no physics step in it (the debt is under a step) keeps the teleport.
    glide.engine.RunFrame(0.001f);
    EXPECT_NEAR((car.drawnPosition() - Vector3{100.0f, 0.0f, 0.0f}).Magnitude(), 0.0f, 0.6f);
    glide.DrawnSteps(car, 1.0f / 60.0f, 3);
    EXPECT_LT((car.drawnPosition() - car.position()).Magnitude(), kHundredKmh * 0.02f + 1e-3f);
}

TEST(DrawnPose, ExtrapolationDrawsAheadAlongTheVelocity) {
    Glide glide(RigidbodyInterpolation::Extrapolate);
    glide.DrawnSteps(glide.car->transform(), 1.0f / 60.0f, 31);
    const Transform& car = glide.car->transform();
    const float ahead = car.drawnPosition().z - car.position().z;
    EXPECT_GE(ahead, -1e-4f);
    EXPECT_LE(ahead, kHundredKmh * 0.02f + 1e-3f);
    EXPECT_LT(Unevenness(glide.DrawnSteps(car, 1.0f / 60.0f, 120)), 0.1f);
}

} // namespace
} // namespace engine::test
