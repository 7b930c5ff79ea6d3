// The wheel fitment panel of the tuning garage: the ten sliders, their labels and keys, opening
// the panel, the copy buttons and hostile saved values.

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/garage/LoaderSystem.h"
#include "game/garage/TuningRig.h"

#include <gtest/gtest.h>

#include <functional>

#include <limits>
#include <string>

namespace game {
namespace {

using Slot = engine::Ref<engine::Slider> LoaderSystem::*;
using Label = engine::Ref<engine::Text> LoaderSystem::*;

// NaN compares unequal to everything, itself included, so the tests that feed it in check label
// text, slider limits or a finite result, never equality with NaN.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each test starts with the garage already open on car 3, which is why every preference key below
// ends in 3. The id is written before Open so that it is in place when the garage starts.
class FitmentTest : public test::TuningRig {
protected:
    void SetUp() override {
        engine.prefs().SetInt("CarID", 3);
        Open();
    }
    // Takes a pointer to member so that the case tables can name a slider without an instance. It
    // dereferences the slot without a check, so the slot has to be assigned in the opened garage.
    engine::Slider& Slider(Slot slot) { return *(loader->*slot); }
    std::string Text(Label label) { return (loader->*label)->text(); }
};

// One row of the slider table: moving `slider` to `value` must store that value under `key` and
// show `text` on `label`. The stored number and the shown one usually differ, because a label
// measures from one end of the slider's range.
struct ChangeCase {
    Slot slider;
    Label label;
    float value;
    const char* key;
    const char* text;
};

TEST_F(FitmentTest, EverySliderWritesItsLabelAndItsKey) {
    // Size and width labels show the value less 0.8, so 1.05 gives 0.25. Height counts down from 1
    // at the slider's minimum of 0.3, so 0.7 gives 1 - 0.4 = 0.6. Offset is measured from the
    // lower end of each axle's range: 1.6 - 1.2 at the front and -1.4 + 1.8 at the rear both give
    // 0.4. Camber is rounded to a whole number.
    const ChangeCase cases[] = {
        {&LoaderSystem::SliderForSizeOfWheel, &LoaderSystem::SliderTextSizeFront, 1.05f,
         "SizeFront3", "0.25"},
        {&LoaderSystem::SliderForSizeOfWheelREAR, &LoaderSystem::SliderTextSizeREAR, 1.3f,
         "SizeREAR3", "0.5"},
        {&LoaderSystem::SliderForWidthOfWheel, &LoaderSystem::SliderTextWidthFront, 1.2f,
         "WidthFront3", "0.4"},
        {&LoaderSystem::SliderForWidthOfWheelREAR, &LoaderSystem::SliderTextWidthREAR, 0.9f,
         "WidthREAR3", "0.1"},
        {&LoaderSystem::SliderForHeightOfWheel, &LoaderSystem::SliderTextHeightFront, 0.5f,
         "HeightFront3", "0.8"},
        {&LoaderSystem::SliderForHeightOfWheelREAR, &LoaderSystem::SliderTextHeightREAR, 0.7f,
         "HeightREAR3", "0.6"},
        {&LoaderSystem::SliderForDepartureOfWheel, &LoaderSystem::SliderTextDepartureFront, 1.6f,
         "DepartureFront3", "0.4"},
        {&LoaderSystem::SliderForDepartureOfWheelREAR, &LoaderSystem::SliderTextDepartureREAR,
         -1.4f, "DepartureREAR3", "0.4"},
        {&LoaderSystem::SliderForCollapseOfWheel, &LoaderSystem::SliderTextCollapseFront, 2.5f,
         "CollapseFront3", "2"},
        {&LoaderSystem::SliderForCollapseOfWheelREAR, &LoaderSystem::SliderTextCollapseREAR, 7.6f,
         "CollapseREAR3", "8"},
    };
    for (const ChangeCase& c : cases) {
        // Setting the value is the only trigger: label, key and geometry all follow from the
        // slider's change listener, without opening the panel first.
        Slider(c.slider).SetValue(c.value);
        EXPECT_EQ(Text(c.label), c.text) << c.key;
        // The raw value, unrounded.
        EXPECT_EQ(Float(c.key), c.value) << c.key;
    }
}

// Size drives y and z while width drives x, so the two sliders of an axle can be moved in either
// order without undoing each other. Front wheel models are 0 and 1, rear ones 2 and 3; the scaled
// mounts are 4 and 5 at the front, 6 and 7 at the rear.
TEST_F(FitmentTest, SizeAndWidthScaleTheAxlesWheelModelsAndSecondMountPair) {
    Slider(&LoaderSystem::SliderForSizeOfWheel).SetValue(1.05f);
    // The wheel models start at (0.9, 0.8, 0.7). Size replaces y and z with the slider value
    // instead of multiplying them, and x stays at 0.9.
    for (int i : {0, 1}) {
        EXPECT_EQ(Wheel(i).localScale(), engine::Vector3(0.9f, 1.05f, 1.05f)) << i;
    }
    for (int i : {4, 5}) {
        EXPECT_EQ(Mount(i).localScale(), engine::Vector3(1.0f, 1.05f, 1.05f)) << i;
    }
    // Mounts 0 to 3 are not scaled by size at all, and 6 and 7 belong to the other axle.
    for (int i : {0, 1, 2, 3, 6, 7}) {
        EXPECT_EQ(Mount(i).localScale(), engine::Vector3::One) << i;
    }
    EXPECT_EQ(Wheel(2).localScale(), engine::Vector3(0.9f, 0.8f, 0.7f));

    Slider(&LoaderSystem::SliderForWidthOfWheelREAR).SetValue(1.5f);
    for (int i : {2, 3}) {
        EXPECT_EQ(Wheel(i).localScale(), engine::Vector3(1.5f, 0.8f, 0.7f)) << i;
    }
    for (int i : {6, 7}) {
        EXPECT_EQ(Mount(i).localScale(), engine::Vector3(1.5f, 1.0f, 1.0f)) << i;
    }
    // The front wheels still hold the size set earlier, which shows that the rear width slider
    // does not spill over to the front axle.
    EXPECT_EQ(Wheel(0).localScale(), engine::Vector3(0.9f, 1.05f, 1.05f));
}

TEST_F(FitmentTest, HeightAndOffsetMoveTheAxlesMountsAndKeepTheirOwnCoordinates) {
    // Positions are captured before any slider moves, because the later checks need each mount's
    // own original height and depth.
    const engine::Vector3 before[] = {Mount(0).localPosition(), Mount(1).localPosition(),
                                      Mount(2).localPosition(), Mount(3).localPosition(),
                                      Mount(4).localPosition(), Mount(5).localPosition(),
                                      Mount(6).localPosition(), Mount(7).localPosition()};
    Slider(&LoaderSystem::SliderForHeightOfWheel).SetValue(0.5f);
    Slider(&LoaderSystem::SliderForDepartureOfWheel).SetValue(1.6f);
    Slider(&LoaderSystem::SliderForDepartureOfWheelREAR).SetValue(-1.4f);
    // Unlike scaling, height and offset move both mount pairs of an axle: 0, 1, 4 and 5 at the
    // front, 2, 3, 6 and 7 at the rear.
    for (int i : {0, 1, 4, 5}) {
        // The offset is mirrored across the car: even mounts take the slider value and odd ones
        // its negation, so 1.6 puts mounts 0 and 4 at x 1.6 and mounts 1 and 5 at -1.6.
        const float x = i % 2 == 0 ? 1.6f : -1.6f;
        EXPECT_EQ(Mount(i).localPosition(), engine::Vector3(x, 0.5f, before[i].z)) << i;
    }
    // The rear mounts keep their own (different) heights and depths.
    for (int i : {2, 3, 6, 7}) {
        // The rear slider works in negative values with the same mirroring, so -1.4 puts the even
        // mounts at -1.4 and the odd ones at 1.4.
        const float x = i % 2 == 0 ? -1.4f : 1.4f;
        EXPECT_EQ(Mount(i).localPosition(), engine::Vector3(x, before[i].y, before[i].z)) << i;
    }
    Slider(&LoaderSystem::SliderForHeightOfWheelREAR).SetValue(0.4f);
    // The x of 1.4 is left over from the earlier offset change, so a height change must write y
    // alone.
    EXPECT_EQ(Mount(7).localPosition(), engine::Vector3(1.4f, 0.4f, before[7].z));
    EXPECT_EQ(Mount(1).localPosition().y, 0.5f);
}

TEST_F(FitmentTest, CamberTiltsTheWheelModelsKeepingTheirHeading) {
    Wheel(1).SetLocalRotation(engine::Quaternion::Euler(0.0f, 20.0f, 0.0f));
    // Read back before the slider moves, since the camber change overwrites this rotation and the
    // expected result is built from its components.
    const engine::Quaternion turned = Wheel(1).localRotation();
    Slider(&LoaderSystem::SliderForCollapseOfWheel).SetValue(2.5f);
    // The outer wheel faces 180 degrees; the inner one keeps the raw quaternion x and y taken as
    // degrees.
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(Wheel(0).localRotation(),
                                                engine::Quaternion::Euler(0.0f, 180.0f, 2.5f)));
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(
        Wheel(1).localRotation(), engine::Quaternion::Euler(turned.x, turned.y, 2.5f)));
    EXPECT_EQ(loader->SliderTextCollapseFront->text(), "2");

    Slider(&LoaderSystem::SliderForCollapseOfWheelREAR).SetValue(7.6f);
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(Wheel(2).localRotation(),
                                                engine::Quaternion::Euler(0.0f, 180.0f, 7.6f)));
    // The angle is recovered from a quaternion, so it is compared with a tolerance, while the
    // saved values further down are compared exactly.
    EXPECT_NEAR(Wheel(3).localEulerAngles().z, 7.6f, 1e-3f);
    EXPECT_EQ(loader->SliderTextCollapseREAR->text(), "8");
    EXPECT_EQ(Float("CollapseFront3"), 2.5f);
    EXPECT_EQ(Float("CollapseREAR3"), 7.6f);
}

TEST_F(FitmentTest, LabelsRoundHalvesToEvenInTheCurrentCulture) {
    // A tie goes to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4. Rounding halves away from
    // zero would give 3 and 4.
    EXPECT_EQ(LoaderSystem::CollapseLabel(2.5f), "2");
    EXPECT_EQ(LoaderSystem::CollapseLabel(3.5f), "4");
    EXPECT_EQ(LoaderSystem::CollapseLabel(-2.5f), "-2");
    // A small negative angle rounds to zero and must be shown without a minus sign.
    EXPECT_EQ(LoaderSystem::CollapseLabel(-0.4f), "0");
    // The second argument is the slider's minimum. The label is 1 - (0.5 - 0.3) = 0.8, and at the
    // minimum itself it reaches 1.
    EXPECT_EQ(LoaderSystem::HeightLabel(0.5f, 0.3f), "0.8");
    EXPECT_EQ(LoaderSystem::HeightLabel(0.3f, 0.3f), "1");
    // 1.0 - 0.875 is exactly 0.125 in binary, so this is a true tie at two decimals and goes to
    // the even digit, 0.12.
    EXPECT_EQ(LoaderSystem::OffsetLabel(1.0f, 0.875f), "0.12");
    EXPECT_EQ(LoaderSystem::OffsetLabel(kNaN, 0.8f), "NaN");
    EXPECT_EQ(LoaderSystem::CollapseLabel(kInf), "Infinity");
    // The culture is switched last because it affects every label made afterwards; the checks
    // above expect a decimal point.
    engine::SetCurrentCulture(engine::Culture::Russian());
    EXPECT_EQ(LoaderSystem::OffsetLabel(1.05f, 0.8f), "0,25");
}

TEST_F(FitmentTest, OpeningThePanelOnACarNeverTunedSavesTheDefaults) {
    // No fitment key exists for car 3 yet, so selecting the panel has to supply every default,
    // move the sliders to them and save them.
    loader->SelectTuning(LoaderSystem::kWheelMounts);
    struct Default {
        Slot slider;
        const char* key;
        float value;
    };
    for (const Default& d :
         {Default{&LoaderSystem::SliderForSizeOfWheel, "SizeFront3", 1.0f},
          Default{&LoaderSystem::SliderForWidthOfWheel, "WidthFront3", 1.0f},
          Default{&LoaderSystem::SliderForHeightOfWheel, "HeightFront3", 0.5f},
          Default{&LoaderSystem::SliderForDepartureOfWheel, "DepartureFront3", 1.4f},
          Default{&LoaderSystem::SliderForCollapseOfWheel, "CollapseFront3", 0.0f},
          Default{&LoaderSystem::SliderForSizeOfWheelREAR, "SizeREAR3", 1.0f},
          Default{&LoaderSystem::SliderForWidthOfWheelREAR, "WidthREAR3", 1.0f},
          Default{&LoaderSystem::SliderForHeightOfWheelREAR, "HeightREAR3", 0.5f},
          Default{&LoaderSystem::SliderForDepartureOfWheelREAR, "DepartureREAR3", -1.4f},
          Default{&LoaderSystem::SliderForCollapseOfWheelREAR, "CollapseREAR3", 0.0f}}) {
        // The slider and the key are checked separately: a default that was only displayed would
        // leave the key absent.
        EXPECT_EQ(Slider(d.slider).value(), d.value) << d.key;
        EXPECT_EQ(Float(d.key), d.value) << d.key;
    }
    EXPECT_TRUE(Shown(loader->WheelSettings));
    // The defaults also reach the geometry: mount 2 is a rear mount and takes the rear offset,
    // mount 4 a front one and takes the front height.
    EXPECT_EQ(Mount(2).localPosition().x, -1.4f);
    EXPECT_EQ(Mount(4).localPosition().y, 0.5f);
    EXPECT_EQ(Text(&LoaderSystem::SliderTextDepartureREAR), "0.4");
    EXPECT_EQ(Text(&LoaderSystem::SliderTextHeightFront), "0.8");
    EXPECT_TRUE(engine.log().Contains("0   hello"));
}

TEST_F(FitmentTest, OpeningThePanelShowsTheSavedValues) {
    // The garage is already open here, so these values are only seen because the panel reads the
    // preferences when it is selected, not just at start.
    engine.prefs().SetFloat("SizeREAR3", 1.25f);
    engine.prefs().SetFloat("HeightFront3", 0.35f);
    engine.prefs().SetFloat("CollapseREAR3", -3.0f);
    loader->SelectTuning(LoaderSystem::kWheelMounts);
    EXPECT_EQ(Slider(&LoaderSystem::SliderForSizeOfWheelREAR).value(), 1.25f);
    EXPECT_EQ(Text(&LoaderSystem::SliderTextSizeREAR), "0.45");
    // The width default (1.0) was applied after the saved size.
    EXPECT_EQ(Wheel(3).localScale(), engine::Vector3(1.0f, 1.25f, 1.25f));
    // 1 - (0.35 - 0.3) = 0.95, so a lower saved height shows a larger number.
    EXPECT_EQ(Text(&LoaderSystem::SliderTextHeightFront), "0.95");
    EXPECT_EQ(Text(&LoaderSystem::SliderTextCollapseREAR), "-3");
    // The logged number is the rear camber; the front one was not saved and stands at 0.
    EXPECT_TRUE(engine.log().Contains("-3   hello"));
}

// The copy operation as a function, not a member pointer: GCC 12's alignment sanitizer misreads a
// call through a member pointer table on a fixture member.
struct CopyCase {
    std::function<void(LoaderSystem&)> copy;
    Slot from;
    Slot to;
    Label toLabel;
    float value;
    const char* key;
    const char* text;
};

TEST_F(FitmentTest, CopyButtonsCopyOneAxleToTheOther) {
    // Each value lies within both axles' ranges, so it arrives unclamped. Offset is left out
    // because its front and rear ranges do not overlap; the next test covers it. The camber rows
    // use halves, so 4.5 shows 4 and -6.5 shows -6.
    const CopyCase cases[] = {
        {std::mem_fn(&LoaderSystem::RepeatSizeWheelFront), &LoaderSystem::SliderForSizeOfWheel,
         &LoaderSystem::SliderForSizeOfWheelREAR, &LoaderSystem::SliderTextSizeREAR, 1.1f,
         "SizeREAR3", "0.3"},
        {std::mem_fn(&LoaderSystem::RepeatSizeWheelRear), &LoaderSystem::SliderForSizeOfWheelREAR,
         &LoaderSystem::SliderForSizeOfWheel, &LoaderSystem::SliderTextSizeFront, 0.9f,
         "SizeFront3", "0.1"},
        {std::mem_fn(&LoaderSystem::RepeatWidthWheelFront), &LoaderSystem::SliderForWidthOfWheel,
         &LoaderSystem::SliderForWidthOfWheelREAR, &LoaderSystem::SliderTextWidthREAR, 1.4f,
         "WidthREAR3", "0.6"},
        {std::mem_fn(&LoaderSystem::RepeatWidthWheelRear), &LoaderSystem::SliderForWidthOfWheelREAR,
         &LoaderSystem::SliderForWidthOfWheel, &LoaderSystem::SliderTextWidthFront, 1.0f,
         "WidthFront3", "0.2"},
        {std::mem_fn(&LoaderSystem::RepeatHeightWheelFront), &LoaderSystem::SliderForHeightOfWheel,
         &LoaderSystem::SliderForHeightOfWheelREAR, &LoaderSystem::SliderTextHeightREAR, 0.6f,
         "HeightREAR3", "0.7"},
        {std::mem_fn(&LoaderSystem::RepeatHeightWheelRear), &LoaderSystem::SliderForHeightOfWheelREAR,
         &LoaderSystem::SliderForHeightOfWheel, &LoaderSystem::SliderTextHeightFront, 0.4f,
         "HeightFront3", "0.9"},
        {std::mem_fn(&LoaderSystem::RepeatCollapseWheelFront), &LoaderSystem::SliderForCollapseOfWheel,
         &LoaderSystem::SliderForCollapseOfWheelREAR, &LoaderSystem::SliderTextCollapseREAR, 4.5f,
         "CollapseREAR3", "4"},
        {std::mem_fn(&LoaderSystem::RepeatCollapseWheelRear), &LoaderSystem::SliderForCollapseOfWheelREAR,
         &LoaderSystem::SliderForCollapseOfWheel, &LoaderSystem::SliderTextCollapseFront, -6.5f,
         "CollapseFront3", "-6"},
    };
    // All rows act on the same loader, so each pair first overwrites the rear from the front, then
    // the front from a different rear value. A copy in the wrong direction would leave the old
    // number in the target.
    for (const CopyCase& c : cases) {
        Slider(c.from).SetValue(c.value);
        c.copy(*loader);
        EXPECT_EQ(Slider(c.to).value(), c.value) << c.key;
        EXPECT_EQ(Float(c.key), c.value) << c.key;
        EXPECT_EQ(Text(c.toLabel), c.text) << c.key;
    }
    // The rear size copied to the front reached the front wheels through the slider.
    EXPECT_EQ(Wheel(0).localScale().y, 0.9f);
}

TEST_F(FitmentTest, CopyingAnOffsetIntoTheOtherAxlesRangeIsClamped) {
    // Front 1.4 to a rear slider of -1.8 .. -1.2: the rear takes -1.2, its label shows what the
    // front slider gives (1.4 - 1.2).
    Slider(&LoaderSystem::SliderForDepartureOfWheel).SetValue(1.4f);
    loader->RepeatDepartureWheelFront();
    // 1.4 lies above the rear slider's upper limit of -1.2, so that limit is what the slider
    // keeps, and the key and the mounts follow the clamped value, not the copied one.
    EXPECT_EQ(Slider(&LoaderSystem::SliderForDepartureOfWheelREAR).value(), -1.2f);
    EXPECT_EQ(Float("DepartureREAR3"), -1.2f);
    // The rear slider's own label for -1.2 would be -1.2 + 1.8 = 0.6, so 0.2 shows that the copy
    // writes the label after the slider's listener has run.
    EXPECT_EQ(Text(&LoaderSystem::SliderTextDepartureREAR), "0.2");
    EXPECT_EQ(Mount(2).localPosition().x, -1.2f);
    EXPECT_EQ(Mount(7).localPosition().x, 1.2f);

    // Back the other way: the front takes its minimum 1.2, its label 0.
    Slider(&LoaderSystem::SliderForDepartureOfWheelREAR).SetValue(-1.7f);
    loader->RepeatDepartureWheelRear();
    // -1.7 lies below the front range and is raised to 1.2. The label then reads 1.2 - 1.2 = 0,
    // not the 0.1 that the rear slider shows for -1.7.
    EXPECT_EQ(Slider(&LoaderSystem::SliderForDepartureOfWheel).value(), 1.2f);
    EXPECT_EQ(Float("DepartureFront3"), 1.2f);
    EXPECT_EQ(Text(&LoaderSystem::SliderTextDepartureFront), "0");
}

TEST_F(FitmentTest, HostileSavedValuesStayWithinTheSliders) {
    // The garage is closed while the preferences are filled, so the bad values are there from its
    // start as well as when the panel is selected.
    Close();
    for (const char* key : {"SizeFront3", "WidthREAR3", "HeightFront3", "DepartureREAR3"}) {
        engine.prefs().SetFloat(key, kNaN);
    }
    engine.prefs().SetFloat("SizeREAR3", 1e30f);
    engine.prefs().SetFloat("HeightREAR3", -kInf);
    engine.prefs().SetFloat("CollapseFront3", kNaN);
    // Close to the largest finite float, so it tests a huge but finite number where the rear
    // height tests an infinite one.
    engine.prefs().SetFloat("CollapseREAR3", 3.4e38f);
    // An int under a float key reads as the default.
    engine.prefs().SetInt("DepartureFront3", 7);
    Open();
    loader->SelectTuning(LoaderSystem::kWheelMounts);

    for (Slot slot :
         {&LoaderSystem::SliderForSizeOfWheel, &LoaderSystem::SliderForSizeOfWheelREAR,
          &LoaderSystem::SliderForWidthOfWheel, &LoaderSystem::SliderForWidthOfWheelREAR,
          &LoaderSystem::SliderForHeightOfWheel, &LoaderSystem::SliderForHeightOfWheelREAR,
          &LoaderSystem::SliderForDepartureOfWheel, &LoaderSystem::SliderForDepartureOfWheelREAR,
          &LoaderSystem::SliderForCollapseOfWheel, &LoaderSystem::SliderForCollapseOfWheelREAR}) {
        const engine::Slider& slider = Slider(slot);
        // Comparisons with NaN are false, so this pair of checks also fails if a NaN gets into a
        // slider.
        EXPECT_GE(slider.value(), slider.minValue());
        EXPECT_LE(slider.value(), slider.maxValue());
    }
    EXPECT_EQ(Slider(&LoaderSystem::SliderForSizeOfWheelREAR).value(), 1.3f);
    // The clamped value replaces 1e30 in the preferences, so opening the panel also repairs what
    // was saved.
    EXPECT_EQ(Float("SizeREAR3"), 1.3f);
    // Negative infinity ends at the slider's minimum, just as the oversized size and camber values
    // end at their maximums of 1.3 and 10.
    EXPECT_EQ(Slider(&LoaderSystem::SliderForHeightOfWheelREAR).value(), 0.3f);
    EXPECT_EQ(Slider(&LoaderSystem::SliderForCollapseOfWheelREAR).value(), 10.0f);
    EXPECT_EQ(Text(&LoaderSystem::SliderTextCollapseREAR), "10");
    // The int under the offset key reads as absent: the default.
    EXPECT_EQ(Slider(&LoaderSystem::SliderForDepartureOfWheel).value(), 1.4f);
    // A NaN camber cannot reach the slider; the set-up writes back the slider's own value.
    EXPECT_EQ(Float("CollapseFront3"), 0.0f);
}

TEST_F(FitmentTest, MissingWheelObjectsStopOnlyTheGeometry) {
    // Wheel models 0 and 1 and mounts 0 to 4 remain. Of the rear axle that leaves no models and
    // only mounts 2 and 3.
    loader->razval.resize(2);
    loader->ArrayForTuning[LoaderSystem::kWheelMounts].resize(5);
    Slider(&LoaderSystem::SliderForSizeOfWheelREAR).SetValue(1.2f);
    Slider(&LoaderSystem::SliderForDepartureOfWheelREAR).SetValue(-1.5f);
    // The reported indices are the first gaps the rear axle meets: model 2 for the size, and mount
    // 6 for the offset once mounts 2 and 3 are found.
    EXPECT_TRUE(engine.log().Contains("wheel model 2 is missing", engine::LogLevel::Error));
    EXPECT_TRUE(engine.log().Contains("wheel mount 6 is missing", engine::LogLevel::Error));
    // Saving and labelling must not depend on the geometry, so a car with missing parts still
    // keeps the player's setting.
    EXPECT_EQ(Float("SizeREAR3"), 1.2f);
    EXPECT_EQ(Float("DepartureREAR3"), -1.5f);
    EXPECT_EQ(Text(&LoaderSystem::SliderTextSizeREAR), "0.4");
}

} // namespace
} // namespace game
