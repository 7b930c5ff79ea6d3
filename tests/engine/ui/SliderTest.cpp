/*
 * Checks how sliders and scrollbars turn a requested value into the one they hold, and when they
 * report it. A request is clamped to the range, rounded if the control uses whole numbers or
 * steps, and announced only if the held value changes. The slider fixture's listener writes to
 * lists shared by all sliders of a test, so table tests clear them before each row. Input tests go
 * through UiInput instead of the setters, to cover drag distances and the interactable flag.
 */
#include "engine/ui/Slider.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class SliderTest : public ::testing::Test {
protected:
    // The limits come before the start value, which is clamped to whatever limits are in force.
    // The listener is added last, so nothing that happens during setup reaches events_.
    Slider& MakeSlider(float min, float max, bool whole, float start) {
        auto* slider = engine_.CreateObject("Slider")->AddComponent<Slider>();
        slider->SetMinValue(min);
        slider->SetMaxValue(max);
        slider->SetWholeNumbers(whole);
        slider->SetValueWithoutNotify(start);
        slider->onValueChanged.AddListener([this, slider](float value) {
            events_.push_back(value);
            // Reading the slider from inside the callback shows whether the new value is already
            // stored when listeners run.
            seenDuringEvent_.push_back(slider->value());
        });
        return *slider;
    }

    Engine engine_{{.echoLog = false}};
    std::vector<float> events_;
    std::vector<float> seenDuringEvent_;
};

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Clamping comes
// first: with a maximum of 2.5, a request for 3 becomes 2.5 and then 2, whereas rounding first
// would end at 2.5, not a whole number. NaN leaves the held value alone and sends no event.
TEST_F(SliderTest, SetValueClampsRoundsAndNotifiesOnlyOnChange) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float start, set, expected;
        bool notifies;
    };
    const std::vector<Case> cases = {
        {"inside", 0, 10, false, 0, 3.3f, 3.3f, true},
        {"above max", 0, 10, false, 0, 12, 10, true},
        {"below min", 0, 10, false, 5, -1, 0, true},
        {"infinity", 0, 10, false, 5, kInf, 10, true},
        {"same value", 0, 10, false, 5, 5, 5, false},
        {"clamps to the held value", 0, 10, false, 10, 15, 10, false},
        {"half to even down", 0, 10, true, 0, 2.5f, 2, true},
        {"half to even up", 0, 10, true, 0, 3.5f, 4, true},
        {"negative half", -10, 10, true, 0, -2.5f, -2, true},
        {"nearest", 0, 10, true, 0, 2.6f, 3, true},
        {"rounds to the held value", 0, 10, true, 2, 2.4f, 2, false},
        {"clamps before rounding", 0, 2.5f, true, 0, 3, 2, true},
        {"NaN refused", 0, 10, false, 4, kNaN, 4, false},
    };
    for (const Case& c : cases) {
        events_.clear();
        seenDuringEvent_.clear();
        Slider& slider = MakeSlider(c.min, c.max, c.whole, c.start);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.name;
        // This must be fatal, since the lines below read the first element of both lists.
        ASSERT_EQ(events_.size(), c.notifies ? 1u : 0u) << c.name;
        if (c.notifies) {
            EXPECT_FLOAT_EQ(events_[0], c.expected) << c.name;
            EXPECT_FLOAT_EQ(seenDuringEvent_[0], c.expected) << c.name << ": value set before";
        }
    }
}

// Changing a limit or the whole-number flag puts the held value through clamping and rounding
// again, and notifies only if that moves it: 2.5 becomes 2 when whole numbers are switched on,
// while raising the maximum to 20 leaves 8 alone.
TEST_F(SliderTest, ChangingLimitsSettlesTheHeldValueAgain) {
    struct Case {
        const char* name;
        float start;
        std::function<void(Slider&)> change;
        float expected;
        bool notifies;
    };
    const std::vector<Case> cases = {
        {"max below value", 8, [](Slider& s) { s.SetMaxValue(5); }, 5, true},
        {"min above value", 8, [](Slider& s) { s.SetMinValue(9); }, 9, true},
        {"max still above", 8, [](Slider& s) { s.SetMaxValue(20); }, 8, false},
        {"whole numbers on", 2.5f, [](Slider& s) { s.SetWholeNumbers(true); }, 2, true},
        {"NaN limit refused", 8, [](Slider& s) { s.SetMaxValue(kNaN); }, 8, false},
    };
    for (const Case& c : cases) {
        events_.clear();
        Slider& slider = MakeSlider(0, 10, false, c.start);
        c.change(slider);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.name;
        EXPECT_EQ(events_.size(), c.notifies ? 1u : 0u) << c.name;
    }
    // An unchanged value alone would not prove that the NaN limit was refused, so the maximum
    // itself is checked too.
    Slider& slider = MakeSlider(0, 10, false, 8);
    slider.SetMaxValue(kNaN);
    EXPECT_FLOAT_EQ(slider.maxValue(), 10);
}

TEST_F(SliderTest, SetValueWithoutNotifyClampsSilently) {
    Slider& slider = MakeSlider(0, 10, true, 0);
    // Whole numbers apply here as well: 7.5 lies between 7 and 8 and goes to the even 8, which is
    // 0.8 of the range.
    slider.SetValueWithoutNotify(7.5f);
    EXPECT_FLOAT_EQ(slider.value(), 8);
    EXPECT_TRUE(events_.empty());
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.8f);
}

TEST_F(SliderTest, DragMovesAlongTheTrackAndSmallStepsAddUp) {
    Slider& slider = MakeSlider(0, 10, false, 0);
    // No UiRect: the default track; half of it is half the range.
    ASSERT_TRUE(UiInput::Drag(slider.gameObject(), {UiRect::kDefaultTrackLength / 2, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 5);

    slider.SetDirection(UiDirection::RightToLeft);
    // With the direction reversed, a drag to the right lowers the value: a tenth of the track is 1
    // out of 10, so 5 becomes 4.
    UiInput::Drag(slider.gameObject(), {UiRect::kDefaultTrackLength / 10, 0});
    EXPECT_FLOAT_EQ(slider.value(), 4);

    // A whole-number slider on a 400 px track: ten 10 px drags (0.25 each) make 2.5 -> 2.
    Slider& whole = MakeSlider(0, 10, true, 0);
    auto* rect = whole.gameObject().AddComponent<UiRect>();
    rect->SetSizeDelta({400, 20});
    // A single 0.25 step rounds back to 0, so the slider must carry the unrounded position from
    // one drag to the next; otherwise it would never leave 0.
    for (int i = 0; i < 10; ++i) {
        UiInput::Drag(whole.gameObject(), {10, 0});
    }
    EXPECT_FLOAT_EQ(whole.value(), 2);

    // Dragging far past the end and back responds at once.
    UiInput::PointerDown(whole.gameObject());
    // 4000 px is worth 100 on this track, but the position stops at 10. The 40 px back are worth
    // 1, which gives 9; if the overshoot were kept, the value would still be 10.
    UiInput::Drag(whole.gameObject(), {4000, 0});
    UiInput::Drag(whole.gameObject(), {-40, 0});
    EXPECT_FLOAT_EQ(whole.value(), 9);
}

TEST_F(SliderTest, SlideToIsInputAndRespectsInteractable) {
    Slider& slider = MakeSlider(0, 30, true, 0);
    ASSERT_TRUE(UiInput::SlideTo(slider.gameObject(), 12.4f));
    EXPECT_FLOAT_EQ(slider.value(), 12);
    EXPECT_EQ(events_.size(), 1u);

    // A refused SlideTo returns false, leaves the value at 12 and puts the reason into the
    // optional string.
    slider.SetInteractable(false);
    std::string why;
    EXPECT_FALSE(UiInput::SlideTo(slider.gameObject(), 20, &why));
    EXPECT_FLOAT_EQ(slider.value(), 12);
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
}

// With n steps the positions lie 1/(n-1) apart, so 5 steps allow 0, 0.25, 0.5, 0.75 and 1. Halves
// go to the even step: 0.375 is 1.5 steps and 0.625 is 2.5, and both land on step 2, or 0.5. In
// the rows with 0 steps the value is only clamped to 0..1.
TEST(ScrollbarTest, ValueClampsSnapsToStepsAndNotifiesOnChange) {
    Engine engine({.echoLog = false});
    auto* bar = engine.CreateObject("Scrollbar")->AddComponent<Scrollbar>();
    int events = 0;
    bar->onValueChanged.AddListener([&](float) { ++events; });
    struct Case {
        int steps;
        float set, expected;
    };
    const std::vector<Case> cases = {
        {0, 0.3f, 0.3f},   {0, 1.5f, 1.0f},   {0, -1.0f, 0.0f}, {5, 0.3f, 0.25f},
        {5, 0.375f, 0.5f}, {5, 0.625f, 0.5f}, {2, 0.49f, 0.0f}, {0, kNaN, 0.0f},
    };
    for (const Case& c : cases) {
        bar->SetNumberOfSteps(c.steps);
        // Each row starts from 0 without an event, and the counter is reset after the setup calls.
        // An event is therefore expected exactly when the result is not 0, which also covers the
        // refused NaN.
        bar->SetValueWithoutNotify(0);
        events = 0;
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->value(), c.expected) << c.steps << " steps, " << c.set;
        EXPECT_EQ(events, c.expected != 0.0f ? 1 : 0) << c.steps << " steps, " << c.set;
    }
}

} // namespace
} // namespace engine
