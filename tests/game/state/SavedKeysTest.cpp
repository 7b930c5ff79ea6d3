/*
 * Pins down the names, defaults and storage rules of the keys under which game state is saved in
 * the preference store. The first test only builds keys and compares their text with literals,
 * since a value can be found again only under the exact name it was written with. The other tests
 * start from a fixture's own store and go through Read, Write, Mark and Exists. They cover what an
 * unsaved key reads as, keys whose mere existence carries the meaning, the split between integer
 * and float values, and the test for the value three.
 */
#include "game/state/SavedKeys.h"

#include "engine/log/Log.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::state {
namespace {

// gtest constructs a new fixture object for each test, so a value written in one test is not in
// the store object another test uses.
class SavedKeysTest : public ::testing::Test {
protected:
    SavedKeysTest() { log_.SetEcho(false); }

    // Must stay declared before prefs_: members are initialised in declaration order and prefs_ is
    // constructed from this log. Destruction runs in reverse, so the log also outlives the store.
    engine::Log log_;
    engine::PrefStore prefs_{log_};
};

TEST(SavedKeyText, BuiltKeysJoinWordsAndDecimalIndicesWithNoSeparator) {
    // The keys are temporaries, so built keeps its own copy of the name. The expected text can be
    // a view because string literals live for the whole program.
    struct Case {
        std::string built;
        std::string_view expected;
    };
    // The order of arguments does not tell the order in the text. WheelFitment(Fit::Size,
    // Axle::Front, 7) puts its index last, while CarPaint(5, PaintPart::Color, Rgb::R) puts it
    // first. LobbyPaint names do carry underscores, and Body adds no part word: CVET_r_21 against
    // CVET_diski_a_3. The case of REAR and Front matters too. CarColor(4) and CarColorByText("4")
    // must meet in the same name.
    const std::vector<Case> cases = {
        {CarOwned(5).name, "Car5"},
        {CarOwned(0).name, "Car0"},
        {TunedItem(0, 12).name, "0Tuned12"},
        {TunedItem(1, 5).name, "1Tuned5"},
        {BoughtItem(0, 3, 1).name, "0Kupleno31"},
        {BoughtItem(1, 2, 5).name, "1Kupleno25"},
        {WheelFitment(Fit::Size, Axle::Front, 7).name, "SizeFront7"},
        {WheelFitment(Fit::Width, Axle::Rear, 2).name, "WidthREAR2"},
        {WheelFitment(Fit::Height, Axle::Front, 0).name, "HeightFront0"},
        {WheelFitment(Fit::Departure, Axle::Rear, 10).name, "DepartureREAR10"},
        {WheelFitment(Fit::Collapse, Axle::Front, 3).name, "CollapseFront3"},
        {CarPaint(5, PaintPart::Color, Rgb::R).name, "5ColorR"},
        {CarPaint(3, PaintPart::Color1, Rgb::G).name, "3Color1G"},
        {CarPaint(12, PaintPart::Diski, Rgb::B).name, "12DiskiB"},
        {CarPaint(0, PaintPart::Diski1, Rgb::R).name, "0Diski1R"},
        {LobbyPaint(LobbyPaintPart::Body, Rgba::R, 21).name, "CVET_r_21"},
        {LobbyPaint(LobbyPaintPart::Rim, Rgba::A, 3).name, "CVET_diski_a_3"},
        {LobbyPaint(LobbyPaintPart::Accent, Rgba::G, 12).name, "CVET_EL_g_12"},
        {CarColor(4).name, "CarColor4"},
        {CarColorByText("4").name, "CarColor4"},
        {CameraHeight(0).name, "0visotaCAMERA"},
        {CameraSideways(0).name, "0shirinaCAMERA"},
        {CameraLengthwise(0).name, "0viletCAMERA"},
        {CameraFov(0).name, "0fovCAMERA"},
        {CameraHeight(3).name, "3visotaCAMERA"},
        {LevelStars(3).name, "Star3"},
        {BestMinutes(10).name, "Minutes10"},
        {BestSeconds(0).name, "Seconds0"},
        // Index extremes: full width, and the minus sign that bad stored data would bring.
        {CarOwned(std::numeric_limits<int32_t>::max()).name, "Car2147483647"},
        {CarOwned(std::numeric_limits<int32_t>::min()).name, "Car-2147483648"},
        {TunedItem(0, -1).name, "0Tuned-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.built, c.expected);
    }
}

// With no separator the digits of item and car run together: item 12 with car 3 and item 1 with
// car 23 both end in 123. Changing how the name is built would also change which saved value it
// finds.
TEST_F(SavedKeysTest, DifferentSlotItemCarTriplesShareOneBoughtKey) {
    EXPECT_EQ(BoughtItem(1, 12, 3).name, "1Kupleno123");
    EXPECT_EQ(BoughtItem(1, 1, 23).name, "1Kupleno123");

    // The store sees only the name, so a purchase written through one triple is read back through
    // the other.
    Write(prefs_, BoughtItem(1, 12, 3), kYes);
    EXPECT_EQ(Read(prefs_, BoughtItem(1, 1, 23)), kYes);
}

// Nothing is written in this test, so each value read is the default that belongs to the key
// itself.
TEST_F(SavedKeysTest, FreshInstallReadsTheCatalogueDefaults) {
    struct IntCase {
        std::string name;
        int32_t value;
        int32_t expected;
    };
    // The reads happen while the table is being built; the name column serves only the failure
    // message. Most defaults are 0, so the rows with 3, 2, 10 and 30 are the ones that show a
    // default being taken from the key and not from a general zero.
    const std::vector<IntCase> ints = {
        {"Coins", Read(prefs_, Coins), 0},
        {"CarID", Read(prefs_, CarID), 0},
        {"FirstRun", Read(prefs_, FirstRun), 0},
        {"Tuning", Read(prefs_, Tuning), 0},
        {"language", Read(prefs_, Language), 0},
        {"ControllType", Read(prefs_, ControllType), 0},
        {"GasType", Read(prefs_, GasType), 0},
        {"FType", Read(prefs_, FType), 0},
        {"speedometer", Read(prefs_, Speedometer), 0},
        {"QualityMY", Read(prefs_, QualityMY), 3},
        {"MsaaMY", Read(prefs_, MsaaMY), 2},
        {"AmbientSound", Read(prefs_, AmbientSound), 0},
        {"canShowAds", Read(prefs_, CanShowAds), 10},
        {"trafficCount", Read(prefs_, TrafficCount), 30},
        {"CurrentELO", Read(prefs_, CurrentELO), 0},
        {"LevelID", Read(prefs_, LevelID), 0},
        {"Car0", Read(prefs_, CarOwned(0)), 0},
        {"0Tuned0", Read(prefs_, TunedItem(0, 0)), 0},
        {"0Kupleno10", Read(prefs_, BoughtItem(0, 1, 0)), 0},
        {"CarColor0", Read(prefs_, CarColor(0)), 0},
        {"Star1", Read(prefs_, LevelStars(1)), 0},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }

    struct FloatCase {
        std::string name;
        float value;
        float expected;
    };
    // Not const, because the paint rows are appended below. The departure default depends on the
    // axle, 1.4 in front and -1.4 at the rear, and the field of view is 60 for index 7 just as for
    // index 0.
    std::vector<FloatCase> floats = {
        {"AudioSlider", Read(prefs_, AudioSlider), 1.0f},
        {"0fovCAMERA", Read(prefs_, CameraFov(0)), 60.0f},
        {"7fovCAMERA", Read(prefs_, CameraFov(7)), 60.0f},
        {"0visotaCAMERA", Read(prefs_, CameraHeight(0)), 0.0f},
        {"0viletCAMERA", Read(prefs_, CameraLengthwise(0)), 0.0f},
        {"CVET_r_0", Read(prefs_, LobbyPaint(LobbyPaintPart::Body, Rgba::R, 0)), 0.0f},
        {"CVET_EL_a_11", Read(prefs_, LobbyPaint(LobbyPaintPart::Accent, Rgba::A, 11)), 0.0f},
        {"Minutes1", Read(prefs_, BestMinutes(1)), 0.0f},
        {"Disk_r", Read(prefs_, DiskR), 0.0f},
        // What the fitment panel starts from for a car never tuned.
        {"SizeFront0", Read(prefs_, WheelFitment(Fit::Size, Axle::Front, 0)), 1.0f},
        {"WidthREAR0", Read(prefs_, WheelFitment(Fit::Width, Axle::Rear, 0)), 1.0f},
        {"HeightFront0", Read(prefs_, WheelFitment(Fit::Height, Axle::Front, 0)), 0.5f},
        {"DepartureFront0", Read(prefs_, WheelFitment(Fit::Departure, Axle::Front, 0)), 1.4f},
        {"DepartureREAR0", Read(prefs_, WheelFitment(Fit::Departure, Axle::Rear, 0)), -1.4f},
        {"CollapseFront0", Read(prefs_, WheelFitment(Fit::Collapse, Axle::Front, 0)), 0.0f},
        {"CollapseREAR0", Read(prefs_, WheelFitment(Fit::Collapse, Axle::Rear, 0)), 0.0f},
    };
    // Every garage paint channel: unsaved paint is white.
    for (PaintPart part :
         {PaintPart::Color, PaintPart::Color1, PaintPart::Diski, PaintPart::Diski1}) {
        // Four parts times three channels add 12 rows for car 2 to the 16 listed above.
        for (Rgb channel : {Rgb::R, Rgb::G, Rgb::B}) {
            const BuiltFloatKey key = CarPaint(2, part, channel);
            floats.push_back({key.name, Read(prefs_, key), 1.0f});
        }
    }
    for (const FloatCase& c : floats) {
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.name;
    }

    // Reading must not save the default it returns: the SizeFront0 key was read above as 1.0 and
    // still has to count as absent here.
    EXPECT_FALSE(Exists(prefs_, SL));
    EXPECT_FALSE(Exists(prefs_, CanColor));
    EXPECT_FALSE(Exists(prefs_, WheelFitment(Fit::Size, Axle::Front, 0)));
}

TEST_F(SavedKeysTest, MarkerKeysExistOnceMarkedAndHoldOne) {
    Mark(prefs_, SL);

    EXPECT_TRUE(Exists(prefs_, SL));
    EXPECT_FALSE(Exists(prefs_, CanColor));
    // Reads by the literal name and not through the key object, so this also fixes the stored text
    // and shows that the marker is kept as an integer.
    EXPECT_EQ(prefs_.GetInt("SL"), kYes);
}

TEST_F(SavedKeysTest, FloatKeyNeverSeesAnIntegerStoredUnderItsName) {
    // The stored 0 differs from the default of 1.0, so a read that converted the integer would
    // show up as 0.0.
    prefs_.SetInt(AudioSlider.name, 0);
    EXPECT_FLOAT_EQ(Read(prefs_, AudioSlider), 1.0f);

    Write(prefs_, AudioSlider, 0.25f);
    EXPECT_FLOAT_EQ(Read(prefs_, AudioSlider), 0.25f);
}

TEST_F(SavedKeysTest, OnlyExactlyThreeMeansYesForThreeValuedKeys) {
    // An empty optional stands for a key that was never written, which is not the same case as a
    // stored 0 even though both must answer no.
    struct Case {
        std::optional<int32_t> stored;
        bool yes;
    };
    const Case cases[] = {{3, true}, {1, false}, {0, false}, {std::nullopt, false}, {4, false}};
    int32_t car = 0;
    for (const Case& c : cases) {
        // Each case takes the next car index and so a key of its own. The unsaved case lands on
        // Car3, which no earlier case has written.
        const BuiltIntKey owned = CarOwned(car++);
        if (c.stored) {
            Write(prefs_, owned, *c.stored);
        }
        EXPECT_EQ(IsThree(Read(prefs_, owned)), c.yes) << owned.name;
    }
}

} // namespace
} // namespace game::state
