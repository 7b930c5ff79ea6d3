// The tuning garage's wheel fitment panel, played through the playtest driver: every slider with
// its label and key, the copy buttons, camber, a car fully tuned and loaded again in other
// scenes, and hostile saved values.

#include "content/GaragePlayFixture.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using content::test::GaragePlay;

// Plays the garage's wheel fitment panel through scripts and checks each change in up to three
// places: the label text, the saved preference and the wheel transforms. Scripts load scene 2,
// move sliders or press copy buttons and check labels and keys on the way; the C++ lines after
// them read the wheels as the script left them. Saved keys end in the car's index, 2 here, so the
// car must be chosen, and prepared values stored, before the scene loads. Reloading a scene then
// shows whether the car is rebuilt from those keys alone.
constexpr const char* kPanel = "Canvas/Panels/WheelSettings/";

class FitmentGaragePlay : public GaragePlay {
protected:
    // The garage on car 2, with the fitment panel open.
    void OpenPanel(const std::string& before = "") {
        // The text in before runs between choosing the car and loading the garage, so the values
        // it saves are the ones the garage starts from. It must end with a newline, or its last
        // command would run into the load.
        Play("set-pref CarID int 2\n" + before + "load 2\npress Canvas/Categories/Category2\n");
    }
    // Mounts 0 and 1 are the front pair, 2 and 3 the rear pair; 4 to 7 repeat that order for the
    // second set. The lookup is made anew on each call, so nothing is held across a scene load.
    engine::Transform& Mount(int i) {
        return Profile()
            .Tuning[game::T_Rings::kMounts]
            .at(static_cast<std::size_t>(i))
            ->transform();
    }
    engine::Transform& Wheel(int i) {
        return Profile().razval.at(static_cast<std::size_t>(i))->transform();
    }
    // Reads the slider's exact value, which the label may round or shift. The row must exist under
    // the panel in the loaded scene, since the lookups are used unchecked.
    float SliderValue(const std::string& row) {
        return engine()
            .FindByPath(kPanel + row + "/Slider")
            ->GetComponent<engine::Slider>()
            ->value();
    }
};

// No slider is moved here, so the keys expected below are written by opening alone. Labels are
// shifted from the saved values: size 1.0 reads 0.2 (minus 0.8), front offset 1.4 reads 0.2 (minus
// 1.2), rear offset -1.4 reads 0.4 (plus 1.8).
TEST_F(FitmentGaragePlay, OpeningThePanelOnACarNeverTunedShowsAndSavesTheStockStance) {
    OpenPanel();
    Play(R"tour(
expect active Canvas/Panels/WheelSettings true
expect active Canvas/SelectButtons false
expect pref SizeFront2 = 1.0
expect pref WidthREAR2 = 1.0
expect pref HeightFront2 = 0.5
expect pref DepartureFront2 = 1.4
expect pref DepartureREAR2 = -1.4
expect pref CollapseFront2 = 0.0
expect pref CollapseREAR2 = 0.0
expect text Canvas/Panels/WheelSettings/SizeFront/Value = "0.2"
expect text Canvas/Panels/WheelSettings/HeightRear/Value = "0.8"
expect text Canvas/Panels/WheelSettings/DepartureFront/Value = "0.2"
expect text Canvas/Panels/WheelSettings/DepartureRear/Value = "0.4"
expect text Canvas/Panels/WheelSettings/CollapseRear/Value = "0"
expect log "0   hello"
)tour");
}

TEST_F(FitmentGaragePlay, EverySliderShowsItsValueAndSavesItUnderItsKey) {
    struct Row {
        const char* row;
        const char* value;
        const char* key;
        const char* text;
    };
    // Height labels run backwards, as 1.3 minus the value: 0.6 reads 0.7 and the smaller 0.35
    // reads 0.95. Row names say Rear where the keys say REAR.
    const Row rows[] = {
        {"SizeFront", "1.05", "SizeFront2", "0.25"},
        {"SizeRear", "1.3", "SizeREAR2", "0.5"},
        {"WidthFront", "1.2", "WidthFront2", "0.4"},
        {"WidthRear", "0.9", "WidthREAR2", "0.1"},
        {"HeightFront", "0.6", "HeightFront2", "0.7"},
        {"HeightRear", "0.35", "HeightREAR2", "0.95"},
        {"DepartureFront", "1.6", "DepartureFront2", "0.4"},
        {"DepartureRear", "-1.7", "DepartureREAR2", "0.1"},
        {"CollapseFront", "2.5", "CollapseFront2", "2"},
        {"CollapseRear", "7.6", "CollapseREAR2", "8"},
    };
    OpenPanel();
    std::string script;
    // The same string is slid to and expected under the key, so the key must hold the slider's
    // value and not the label's. All rows go into one script, which leaves ten settings in place
    // together for the checks on the wheels.
    for (const Row& r : rows) {
        script += std::string("slide ") + kPanel + r.row + "/Slider " + r.value + "\n";
        script += std::string("expect text ") + kPanel + r.row + "/Value = \"" + r.text + "\"\n";
        script += std::string("expect pref ") + r.key + " = " + r.value + "\n";
    }
    Play(script);

    // The wheels moved with the sliders: front models and second mounts scaled, the mounts placed
    // (rear pair mirrored from the other side), the wheel models tilted.
    EXPECT_EQ(Wheel(0).localScale().y, 1.05f);
    // On the wheel models width scales x and size scales y.
    EXPECT_EQ(Wheel(1).localScale().x, 1.2f);
    EXPECT_EQ(Mount(4).localScale().z, 1.05f);
    EXPECT_EQ(Wheel(2).localScale().y, 1.3f);
    EXPECT_EQ(Mount(0).localPosition().x, 1.6f);
    EXPECT_EQ(Mount(1).localPosition().x, -1.6f);
    EXPECT_EQ(Mount(1).localPosition().y, 0.6f);
    // The rear slider's range is negative, so mount 2 takes -1.7 as it stands and mount 3 the
    // opposite sign; in front it is mount 1 that is negated.
    EXPECT_EQ(Mount(2).localPosition().x, -1.7f);
    EXPECT_EQ(Mount(3).localPosition().x, 1.7f);
    EXPECT_EQ(Mount(7).localPosition().y, 0.35f);
    // The tilt follows the unrounded 2.5, although the label reads 2.
    EXPECT_NEAR(Wheel(1).localEulerAngles().z, 2.5f, 1e-3f);
    EXPECT_NEAR(Wheel(3).localEulerAngles().z, 7.6f, 1e-3f);
}

// The rear row's own labels add 1.8, so -1.2 would read 0.6 there; the 0.2 expected after the copy
// is the front's 1.4 minus 1.2.
TEST_F(FitmentGaragePlay, CopyingFrontToRearClampsToTheNarrowerRange) {
    OpenPanel();
    Play(R"tour(
# The front offset 1.4 does not fit the rear range (-1.8 .. -1.2): the rear takes -1.2, its
# label shows what the front slider gives.
press Canvas/Panels/WheelSettings/DepartureFront/Copy
expect pref DepartureREAR2 = -1.2
expect text Canvas/Panels/WheelSettings/DepartureRear/Value = "0.2"
# Sizes share a range: copied as they are, both ways.
slide Canvas/Panels/WheelSettings/SizeFront/Slider 1.15
press Canvas/Panels/WheelSettings/SizeFront/Copy
expect pref SizeREAR2 = 1.15
expect text Canvas/Panels/WheelSettings/SizeRear/Value = "0.35"
slide Canvas/Panels/WheelSettings/CollapseRear/Slider -3.5
press Canvas/Panels/WheelSettings/CollapseRear/Copy
expect pref CollapseFront2 = -3.5
expect text Canvas/Panels/WheelSettings/CollapseFront/Value = "-4"
slide Canvas/Panels/WheelSettings/HeightRear/Slider 0.45
press Canvas/Panels/WheelSettings/HeightRear/Copy
expect pref HeightFront2 = 0.45
expect text Canvas/Panels/WheelSettings/HeightFront/Value = "0.85"
)tour");
    // The copied values must reach the wheels on the other axle too, not just the keys and labels.
    EXPECT_EQ(Mount(2).localPosition().x, -1.2f);
    EXPECT_EQ(Mount(3).localPosition().x, 1.2f);
    EXPECT_EQ(Wheel(3).localScale().y, 1.15f);
    EXPECT_EQ(Mount(0).localPosition().y, 0.45f);
}

// Halves round to the even number: 2.5 reads 2, -3.5 in the copy test reads -4. The panel is not
// opened again after the second load, so the labels must be filled in as the garage starts.
TEST_F(FitmentGaragePlay, CamberRoundsOnTheLabelAndIsShownAgainWhenTheGarageOpens) {
    OpenPanel();
    Play(R"tour(
slide Canvas/Panels/WheelSettings/CollapseFront/Slider 2.5
slide Canvas/Panels/WheelSettings/CollapseRear/Slider 7.6
expect text Canvas/Panels/WheelSettings/CollapseFront/Value = "2"
expect text Canvas/Panels/WheelSettings/CollapseRear/Value = "8"
expect pref CollapseFront2 = 2.5
expect pref CollapseREAR2 = 7.6
load 2
expect text Canvas/Panels/WheelSettings/CollapseFront/Value = "2"
expect text Canvas/Panels/WheelSettings/CollapseRear/Value = "8"
expect pref CollapseFront2 = 2.5
)tour");
    // Had the slider been restored from the label, it would stand at 2.
    EXPECT_EQ(SliderValue("CollapseFront"), 2.5f);
    EXPECT_NEAR(Wheel(1).localEulerAngles().z, 2.5f, 1e-3f);
    EXPECT_NEAR(Wheel(3).localEulerAngles().z, 7.6f, 1e-3f);
}

TEST_F(FitmentGaragePlay, AFullyTunedCarLooksTheSameInTheLobbyAndTheGarage) {
    const std::string bumper = PartPath(2, 5, 1);
    Launch({{"Coins", 50000}, {"Car2", 3}});
    // Two presses of Next save part 2 and one saves part 1, so browsing starts from part 0. The
    // three purchases cost 10000 together, taking the coins from 50000 to 40000.
    Play(R"tour(
set-pref CarID int 2
load 2
press Canvas/Categories/Category0
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Buy
press Canvas/Categories/Category1
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Buy
press Canvas/Categories/Category5
press Canvas/SelectButtons/Next
press Canvas/SelectButtons/Buy
press Canvas/Categories/Category2
slide Canvas/Panels/WheelSettings/SizeFront/Slider 1.2
slide Canvas/Panels/WheelSettings/WidthRear/Slider 1.5
slide Canvas/Panels/WheelSettings/HeightFront/Slider 0.4
slide Canvas/Panels/WheelSettings/DepartureRear/Slider -1.6
slide Canvas/Panels/WheelSettings/CollapseFront/Slider 4
expect pref Coins = 40000
expect pref 0Tuned2 = 2
expect pref 1Tuned2 = 2
expect pref 5Tuned2 = 1
press Canvas/Back
frames 2
expect scene 0
expect active )tour" +
         bumper + R"tour( true
)tour");
    // The lobby's car carries everything saved, except the camber, which only the road and the
    // garage show.
    auto expectTuned = [&](bool inGarage) {
        EXPECT_TRUE(WheelModelShown(0, 2));
        EXPECT_TRUE(WheelModelShown(1, 2));
        ExpectRimScale(1.0f); // tyre 2, the low profile
        EXPECT_EQ(Wheel(0).localScale().y, 1.2f);
        EXPECT_EQ(Wheel(3).localScale().x, 1.5f);
        EXPECT_EQ(Mount(1).localPosition().y, 0.4f);
        EXPECT_EQ(Mount(2).localPosition().x, -1.6f);
        EXPECT_EQ(Mount(3).localPosition().x, 1.6f);
        EXPECT_NEAR(Wheel(1).localEulerAngles().z, inGarage ? 4.0f : 0.0f, 1e-3f);
    };
    expectTuned(false);

    // Nothing is bought or slid this time, so what shows comes from the saved keys. Height 0.4
    // reads 0.9.
    Play(R"tour(
load 2
expect active )tour" +
         bumper + R"tour( true
press Canvas/Categories/Category2
expect text Canvas/Panels/WheelSettings/HeightFront/Value = "0.9"
expect text Canvas/Panels/WheelSettings/CollapseFront/Value = "4"
)tour");
    expectTuned(true);
    EXPECT_EQ(SliderValue("DepartureRear"), -1.6f);
    EXPECT_EQ(SliderValue("SizeFront"), 1.2f);
}

// The bad values are saved before the garage loads. Huge and infinite ones end at the slider's
// upper limit, such as 1e30 at 1.3 for size. The two NaN keys differ: SizeFront2 stays NaN until
// its slider is moved to 1.1, while CollapseFront2 becomes 0.0.
TEST_F(FitmentGaragePlay, HostileSavedValuesStayWithinTheSliders) {
    OpenPanel(R"tour(
set-pref SizeFront2 float nan
set-pref SizeREAR2 float 1e30
set-pref HeightREAR2 float inf
set-pref DepartureFront2 float inf
set-pref CollapseFront2 float nan
set-pref CollapseREAR2 float 3e38
)tour");
    Play(R"tour(
expect scene 2
expect active Canvas/Panels/WheelSettings true
expect pref SizeREAR2 = 1.3
# The slider refuses NaN and stays where it rests: nothing changed, so nothing is written.
expect pref SizeFront2 = nan
expect pref HeightREAR2 = 0.7
expect pref DepartureFront2 = 1.8
expect pref CollapseFront2 = 0.0
expect pref CollapseREAR2 = 10.0
expect text Canvas/Panels/WheelSettings/CollapseRear/Value = "10"
expect text Canvas/Panels/WheelSettings/SizeRear/Value = "0.5"
slide Canvas/Panels/WheelSettings/SizeFront/Slider 1.1
expect pref SizeFront2 = 1.1
)tour");
    for (const char* row : {"SizeFront", "SizeRear", "HeightRear", "DepartureFront",
                            "CollapseFront", "CollapseRear"}) {
        auto* slider = engine()
                           .FindByPath(std::string(kPanel) + row + "/Slider")
                           ->GetComponent<engine::Slider>();
        // Comparisons with NaN are false, so these two checks also fail if a slider took one in.
        EXPECT_GE(slider->value(), slider->minValue()) << row;
        EXPECT_LE(slider->value(), slider->maxValue()) << row;
    }
}

} // namespace
