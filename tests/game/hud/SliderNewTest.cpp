#include "game/hud/SliderNew.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

// A hold slider over 30 .. 90 holding 60, on a handle from -100 to 100, counting what it tells.
class SliderNewTest : public ::testing::Test {
protected:
    SliderNewTest() {
        engine::GameObject* object = engine.CreateObject("Hold");
        handle = object->AddComponent<engine::Slider>();
        handle->SetMinValue(-100.0f);
        handle->SetMaxValue(100.0f);
        hold = object->AddComponent<SliderNew>();
        hold->slider = handle;
        hold->minValue = 30.0f;
        hold->maxValue = 90.0f;
        hold->value = 60.0f;
        hold->onValueChanged.AddListener([this] { ++told; });
    }

    engine::Engine engine{{.echoLog = false}};
    engine::Slider* handle = nullptr;
    SliderNew* hold = nullptr;
    int told = 0;
};

TEST_F(SliderNewTest, AHeldHandleCreepsTheValueAShareOfTheWayEachStep) {
    const struct {
        float handle;
        bool invert;
        float first;
        float second;
    } cases[] = {
        {25.0f, false, 75.0f, 82.5f},   // half of what remains each step
        {-100.0f, false, 30.0f, 30.0f}, // all the way in one step, and held at the limit
        {50.0f, false, 90.0f, 90.0f},   // 50 and beyond reach the target at once
        {10.0f, false, 66.0f, 70.8f},   // 20 % of what remains
        {25.0f, true, 45.0f, 37.5f},    // inverted: pushing up lowers it
        {0.0f, false, 60.0f, 60.0f},    // at the centre it stays, either way round
        {0.0f, true, 60.0f, 60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle << (c.invert ? " inverted" : ""));
        hold->value = 60.0f;
        hold->invert = c.invert;
        handle->SetValue(c.handle);
        told = 0;
        hold->StartDrag();
        engine.RunFrame();
        EXPECT_FLOAT_EQ(hold->value, c.first);
        engine.RunFrame();
        EXPECT_FLOAT_EQ(hold->value, c.second);
        // Every step tells the listeners, a step that changes nothing too.
        EXPECT_EQ(told, 2);
        hold->StopSlider();
    }
}

TEST_F(SliderNewTest, ReleaseSpringsTheHandleBackAndRevertsSilently) {
    hold->endRevert = true;
    hold->startValue = 40.0f;
    handle->SetValue(25.0f);
    hold->StartDrag();
    engine.RunFrame();
    told = 0;
    hold->StopSlider();
    EXPECT_FLOAT_EQ(handle->value(), 0.0f);
    EXPECT_FLOAT_EQ(hold->value, 40.0f);
    EXPECT_EQ(told, 0);
    // Released, it no longer steps; the next push starts from the start value.
    engine.RunFrame();
    EXPECT_EQ(told, 0);
    handle->SetValue(100.0f);
    hold->StartDrag();
    engine.RunFrame();
    EXPECT_FLOAT_EQ(hold->value, 90.0f);
}

TEST_F(SliderNewTest, StepsOncePerPhysicsStepWhenAskedAndRecoversFromAValueThatIsNoNumber) {
    hold->isFixedUpdate = true;
    hold->startValue = 50.0f;
    hold->value = std::numeric_limits<float>::quiet_NaN();
    handle->SetValue(10.0f);
    hold->StartDrag();
    // Two frames of 1/60 s hold one physics step of 0.02 s between them.
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(told, 1);
    EXPECT_FLOAT_EQ(hold->value, 58.0f);
}

} // namespace
} // namespace game
