#include "kit/colorpicker/ColorPickerWidget.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kit::colorpicker {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kTolerance = 1e-5f;

void ExpectColorNear(const engine::Color& actual, const engine::Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, kTolerance) << what;
}

class ColorPickerWidgetTest : public ::testing::Test {
protected:
    ColorPickerWidgetTest() {
        object_ = engine_.CreateObject("Picker");
        // 200 x 100 in the middle of the reference screen: the area starts at (860, 490).
        object_->AddComponent<engine::UiRect>()->SetSizeDelta({200.0f, 100.0f});
        picker_ = object_->AddComponent<ColorPickerWidget>();
        picker_->onColorChanged.AddListener([this](float r, float g, float b, float a) {
            events_.push_back({r, g, b, a});
        });
    }

    engine::Engine engine_{{.echoLog = false}};
    engine::GameObject* object_ = nullptr;
    ColorPickerWidget* picker_ = nullptr;
    std::vector<engine::Color> events_;
};

TEST_F(ColorPickerWidgetTest, SetColorClampsRefusesNaNAndNotifiesOnlyOnChange) {
    struct Case {
        const char* name;
        engine::Color set;
        engine::Color expected;
        bool notifies;
    };
    // Each case starts from (0.2, 0.4, 0.6, 0.5).
    const std::vector<Case> cases = {
        {"inside", {0.1f, 0.9f, 0.3f, 1.0f}, {0.1f, 0.9f, 0.3f, 1.0f}, true},
        {"above and below", {1.5f, -0.2f, 7.0f, -1.0f}, {1.0f, 0.0f, 1.0f, 0.0f}, true},
        {"NaN keeps its channel", {kNaN, 0.8f, kNaN, kNaN}, {0.2f, 0.8f, 0.6f, 0.5f}, true},
        {"all NaN", {kNaN, kNaN, kNaN, kNaN}, {0.2f, 0.4f, 0.6f, 0.5f}, false},
        {"the same colour", {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        picker_->SetColorWithoutNotify({0.2f, 0.4f, 0.6f, 0.5f});
        events_.clear();
        picker_->SetColor(c.set.r, c.set.g, c.set.b, c.set.a);
        EXPECT_EQ(picker_->color(), c.expected) << c.name;
        ASSERT_EQ(events_.size(), c.notifies ? 1u : 0u) << c.name;
        if (c.notifies) {
            EXPECT_EQ(events_[0], c.expected) << c.name;
        }
    }
}

TEST_F(ColorPickerWidgetTest, WithoutNotifyIsSilentAndPlayerPicksNotify) {
    EXPECT_EQ(picker_->color(), engine::Color::White);
    picker_->SetColorWithoutNotify(engine::Color::Red);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(picker_->hsv().s, 1.0f);

    picker_->SetAlpha(0.5f);
    picker_->SetAlpha(0.5f);
    picker_->SetAlpha(kNaN);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], engine::Color(1, 0, 0, 0.5f));

    picker_->PickHue(1.0f / 3.0f);
    ASSERT_EQ(events_.size(), 2u);
    ExpectColorNear(events_[1], {0, 1, 0, 0.5f}, "hue to green");
    EXPECT_NEAR(picker_->alpha(), 0.5f, kTolerance);
}

TEST_F(ColorPickerWidgetTest, PickAtSetsSaturationAndValueOnTheSquareAndKeepsTheHueThroughGrey) {
    picker_->SetColor(engine::Color::Red);
    picker_->PickAt(0.5f, 0.5f);
    ExpectColorNear(picker_->color(), {0.5f, 0.25f, 0.25f, 1}, "middle of the red square");

    picker_->PickAt(0.0f, 1.0f); // white: no hue of its own
    EXPECT_EQ(picker_->color(), engine::Color::White);
    picker_->PickAt(-3.0f, kNaN); // clamped; NaN keeps the value
    EXPECT_EQ(picker_->color(), engine::Color::White);
    picker_->PickAt(1.0f, 1.0f); // back to red, not to the hue of white
    EXPECT_EQ(picker_->color(), engine::Color::Red);

    // Setting a grey or black by code keeps the hue (and for black the saturation).
    picker_->SetColor(engine::Color::Blue);
    picker_->SetColor(engine::Color::Gray);
    picker_->PickAt(1.0f, 1.0f);
    ExpectColorNear(picker_->color(), engine::Color::Blue, "hue kept through grey");
    picker_->SetColor(engine::Color::Black);
    picker_->PickAt(kNaN, 1.0f);
    ExpectColorNear(picker_->color(), engine::Color::Blue, "hue and saturation kept through black");

    // A hue change on a grey moves no channel, so nothing is raised; the hue is still kept.
    picker_->SetColor(engine::Color::Gray);
    events_.clear();
    picker_->PickHue(1.0f / 3.0f);
    EXPECT_TRUE(events_.empty());
    EXPECT_NEAR(picker_->hsv().h, 1.0f / 3.0f, kTolerance);
}

TEST_F(ColorPickerWidgetTest, PointerPicksOnTheSquareAndTheHueStrip) {
    const engine::Vector2 min{860.0f, 490.0f};
    picker_->SetColor(engine::Color::Red);
    // Press in the square at (0.4, 0.5) of the area: saturation 0.5, value 0.5.
    picker_->OnPointerDown({min + engine::Vector2{80.0f, 50.0f}, {}, 0});
    ExpectColorNear(picker_->color(), {0.5f, 0.25f, 0.25f, 1}, "press in the square");
    // Dragging past the square's edge stays on the square, clamped.
    picker_->OnDrag({min, {500.0f, 500.0f}, 0});
    EXPECT_EQ(picker_->color(), engine::Color::Red);
    EXPECT_EQ(picker_->hsv().h, 0.0f);
    picker_->OnPointerUp({});
    picker_->OnDrag({min, {-80.0f, 0.0f}, 0}); // released: ignored
    EXPECT_EQ(picker_->color(), engine::Color::Red);

    // Press on the hue strip a quarter of the way up, then drag up by another twelfth.
    picker_->OnPointerDown({min + engine::Vector2{190.0f, 25.0f}, {}, 0});
    EXPECT_NEAR(picker_->hsv().h, 0.25f, kTolerance);
    picker_->OnDrag({min, {0.0f, 100.0f / 12.0f}, 0});
    EXPECT_NEAR(picker_->hsv().h, 1.0f / 3.0f, kTolerance);
    ExpectColorNear(picker_->color(), engine::Color::Green, "dragged to green");

    // A press outside the area picks nothing.
    const engine::Color before = picker_->color();
    picker_->OnPointerDown({{10.0f, 10.0f}, {}, 0});
    picker_->OnDrag({{10.0f, 10.0f}, {50.0f, 50.0f}, 0});
    EXPECT_EQ(picker_->color(), before);
}

TEST_F(ColorPickerWidgetTest, TheInputPathPicksLikeAPlayer) {
    picker_->SetColor(engine::Color::Red);
    events_.clear();
    // The input path presses at the area's centre: x 0.5 of the area is 0.625 of the square.
    engine_.QueueInput([this] {
        engine::UiInput::PointerDown(*object_);
        engine::UiInput::Drag(*object_, {0.0f, 50.0f});
        engine::UiInput::PointerUp(*object_);
    });
    engine_.RunFrame();
    ExpectColorNear(picker_->color(), {1, 0.375f, 0.375f, 1}, "pressed at the centre, dragged up");
    EXPECT_EQ(events_.size(), 2u);

    picker_->SetEnabled(false);
    engine_.QueueInput([this] { engine::UiInput::PointerDown(*object_); });
    engine_.RunFrame();
    EXPECT_EQ(events_.size(), 2u);
}

} // namespace
} // namespace kit::colorpicker
