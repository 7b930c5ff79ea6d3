// Paint, played through the driver: the tuning garage's body and rim pickers and save button,
// the lobby's picker, paint store and preset palette, and what each car shows when it loads.
//
// A press on a picker picks at the centre of its area: the left 80% is the saturation/value
// square, so the centre picks saturation 0.625 and value 0.5 with the hue the picker holds;
// from white (hue 0) that is (0.5, 0.1875, 0.1875). A drag moves the picked point.

#include "content/GaragePlayFixture.h"
#include "content/cars/CarTuning.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/garage/ColorLoader.h"
#include "game/garage/ColorSelector.h"
#include "game/garage/T_Rings.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using engine::Color;

constexpr Color kCentrePick{0.5f, 0.1875f, 0.1875f, 1.0f};

std::string Describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

class PaintPlay : public content::test::GaragePlay {
protected:
    /// Paint material `index` of the body (or the rims) of the car in the scene.
    Color Paint(bool body, std::size_t index) {
        const auto& list = body ? Profile().kuzov : Profile().diski;
        return list.at(index)->color();
    }

    kit::colorpicker::ColorPickerWidget& Picker(const std::string& path) {
        engine::GameObject* object = engine().FindByPath(path);
        if (object == nullptr) {
            throw std::runtime_error("no picker at " + path);
        }
        return *object->GetComponent<kit::colorpicker::ColorPickerWidget>();
    }

    game::ColorSelector& Store() {
        game::ColorSelector* store = engine().FindObjectOfType<game::ColorSelector>();
        if (store == nullptr) {
            throw std::runtime_error("no lobby paint store in the scene");
        }
        return *store;
    }

    /// The first car whose paint materials come in these numbers.
    static std::optional<int> CarWithPaints(int bodies, int rims) {
        const auto& tunings = content::cars::CarTunings();
        for (std::size_t i = 0; i < tunings.size(); ++i) {
            if (tunings[i].bodyPaints == bodies && tunings[i].rimPaints == rims) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }

    static constexpr const char* kBodyPicker1 = "Canvas/Panels/BodyPaint/Picker1";
};

TEST_F(PaintPlay, GarageColourIsSavedOnlyBySaveAndEveryLaterCarLoadShowsIt) {
    Play(R"tour(
load 2
expect active Canvas/Panels/BodyPaint false
expect active Canvas/Panels/SavePaint false
press Canvas/Categories/Category3
expect active Canvas/Panels/BodyPaint true
expect active Canvas/Panels/RimPaint false
expect active Canvas/Panels/SavePaint true
expect active Canvas/Panels/BodyPaint/Picker1 true
expect active Canvas/Panels/BodyPaint/Picker2 false
pointer down Canvas/Panels/BodyPaint/Picker1
pointer up Canvas/Panels/BodyPaint/Picker1
expect pref 0ColorR = absent
)tour");
    EXPECT_EQ(Paint(true, 0), kCentrePick) << Describe(Paint(true, 0));

    Play(R"tour(
press Canvas/Panels/SavePaint/Save
expect pref 0ColorR = 0.5
expect pref 0ColorG = 0.1875
expect pref 0ColorB = 0.1875
expect pref 0ColorA = absent
expect pref 0Color1R = absent
expect pref 0DiskiR = 1.0
expect pref 0DiskiB = 1.0
)tour");
    EXPECT_FALSE(engine().prefs().HasPendingChanges()) << "the save button flushes the store";

    // Another scene, and another start of the game, create the car in the saved colour.
    Play("load 0\nexpect active Rustbucket true\n");
    EXPECT_EQ(Paint(true, 0), kCentrePick) << Describe(Paint(true, 0));
    Launch();
    Play("load 1\n");
    EXPECT_EQ(Paint(true, 0), kCentrePick) << Describe(Paint(true, 0));
    EXPECT_EQ(Paint(false, 0), Color::White);
}

TEST_F(PaintPlay, LeavingWithoutSavingKeepsTheSavedColourForTheNextCarLoad) {
    Play(R"tour(
set-pref 0ColorR float 0.2
set-pref 0ColorG float 0.4
set-pref 0ColorB float 0.6
load 2
press Canvas/Categories/Category3
)tour");
    const Color saved{0.2f, 0.4f, 0.6f, 1.0f};
    EXPECT_EQ(Paint(true, 0), saved);
    // The picker opens on the paint the car shows.
    EXPECT_EQ(Picker(kBodyPicker1).color(), saved);

    Play(R"tour(
pointer down Canvas/Panels/BodyPaint/Picker1
drag Canvas/Panels/BodyPaint/Picker1 0 -50
pointer up Canvas/Panels/BodyPaint/Picker1
)tour");
    const Color picked = Paint(true, 0);
    EXPECT_NE(picked, saved);
    EXPECT_EQ(picked, Picker(kBodyPicker1).color());

    Play(R"tour(
press Canvas/Back
frames 3
expect scene 0
expect pref 0ColorR = 0.2
expect pref 0ColorG = 0.4
expect pref 0ColorB = 0.6
)tour");
    EXPECT_EQ(Paint(true, 0), saved) << Describe(Paint(true, 0));
}

TEST_F(PaintPlay, ACarWithTwoRimPaintsGetsTwoRimPickersAndSavesBoth) {
    const std::optional<int> car = CarWithPaints(1, 2);
    ASSERT_TRUE(car) << "the content has a car with one body and two rim paints";
    const std::string c = std::to_string(*car);
    Play("set-pref CarID int " + c + R"tour(
load 2
press Canvas/Categories/Category4
expect active Canvas/Panels/RimPaint true
expect active Canvas/Panels/BodyPaint false
expect active Canvas/Panels/RimPaint/Picker1 true
expect active Canvas/Panels/RimPaint/Picker2 true
pointer down Canvas/Panels/RimPaint/Picker2
press Canvas/Categories/Category3
expect active Canvas/Panels/RimPaint false
expect active Canvas/Panels/BodyPaint/Picker2 false
press Canvas/Panels/SavePaint/Save
)tour" + "expect pref " +
         c + "Diski1R = 0.5\nexpect pref " + c + "Diski1G = 0.1875\n" + "expect pref " + c +
         "DiskiR = 1.0\nexpect pref " + c + "Color1R = absent\n");
    EXPECT_EQ(Paint(false, 0), Color::White);
    EXPECT_EQ(Paint(false, 1), kCentrePick);
}

TEST_F(PaintPlay, SavedChannelsOutsideZeroToOneOrNaNNeitherCrashNorReachThePicker) {
    Play(R"tour(
set-pref 0ColorR float nan
set-pref 0ColorG float 2.5
set-pref 0ColorB float -1
load 2
expect active Rustbucket true
press Canvas/Categories/Category3
)tour");
    const Color odd = Paint(true, 0);
    EXPECT_TRUE(std::isnan(odd.r));
    EXPECT_EQ(odd.g, 2.5f);
    // The picker keeps its own channel for NaN and clamps the others.
    EXPECT_EQ(Picker(kBodyPicker1).color(), Color(1.0f, 1.0f, 0.0f, 1.0f));
    Play(R"tour(
pointer down Canvas/Panels/BodyPaint/Picker1
press Canvas/Panels/SavePaint/Save
expect pref 0ColorR = 0.5
expect pref 0ColorG = 0.5
)tour");
}

TEST_F(PaintPlay, TheLobbyPaintStoreFirstRunWritesWhiteBodiesOnly) {
    std::string script = "expect pref canColor = 1\n";
    for (int i = 0; i < 22; ++i) {
        for (const char* channel : {"r_", "g_", "b_", "a_"}) {
            script += std::string("expect pref CVET_") + channel + std::to_string(i) + " = 1.0\n";
        }
    }
    script += "expect pref CVET_r_22 = absent\nexpect pref CVET_diski_r_0 = absent\n"
              "expect pref CVET_EL_r_0 = absent\n";
    Play(script);

    game::ColorSelector& store = Store();
    ASSERT_EQ(store.mat.size(), 22u);
    ASSERT_EQ(store.matOfDisk.size(), 22u);
    ASSERT_GE(store.matOfElements.size(), 13u) << "every accent the store saves exists";
    EXPECT_FALSE(engine().log().Contains("ColorSelector", engine::LogLevel::Error));
    // A car not on show keeps what the store restored: clear rims, white body. The car on show
    // was created after the restore and wears its garage paint.
    EXPECT_EQ(store.matOfDisk[5]->color(), Color::Clear);
    EXPECT_EQ(store.mat[5]->color(), Color::White);
    EXPECT_EQ(store.matOfElements[0]->color(), Color::Clear);
    EXPECT_EQ(store.mat[0], Profile().kuzov[0]) << "the lobby paints the cars' own materials";
    EXPECT_EQ(Paint(false, 0), Color::White);

    // Later starts find "canColor" and rewrite nothing.
    Play(R"tour(
set-pref CVET_r_5 float 0.3
load 0
expect pref CVET_r_5 = 0.3
expect pref canColor = 1
)tour");
    EXPECT_EQ(Store().mat[5]->color(), Color(0.3f, 1.0f, 1.0f, 1.0f));
}

TEST_F(PaintPlay, TheLobbyPickerPaintsTheCarOnShowAndSaveStoresEveryLobbyColour) {
    Play(R"tour(
set-pref CVET_r_3 float nan
set-pref Car1 int 3
load 0
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/Paint false
press Canvas/Pages/Garage/Showroom/MainMenu/Customize
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker false
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Paint
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/Paint false
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker true
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintButtons true
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPalette false
pointer down Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker/Picker
drag Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker/Picker 0 -85
pointer up Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker/Picker
)tour");
    // Value 0.25 once dragged a quarter of the area's height down.
    const Color dark{0.25f, 0.09375f, 0.09375f, 1.0f};
    EXPECT_EQ(Paint(true, 0), dark) << Describe(Paint(true, 0));

    // Car 0 is on show, so its rims wear their garage paint (white); the other cars' rims keep
    // the clear the store restored.
    Play(R"tour(
expect pref CVET_r_0 = 1.0
press Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintButtons/Save
expect pref CVET_r_0 = 0.25
expect pref CVET_g_0 = 0.09375
expect pref CVET_a_0 = 1.0
expect pref CVET_r_1 = 1.0
expect pref CVET_r_3 = nan
expect pref CVET_diski_a_5 = 0.0
expect pref CVET_diski_a_0 = 1.0
expect pref Disk_a = 1.0
expect pref CVET_EL_r_13 = absent
expect pref 0ColorR = absent
)tour");
    // Saved, though never restored: the thirteenth accent.
    EXPECT_TRUE(engine().prefs().HasKey("CVET_EL_a_12"));
    EXPECT_FALSE(engine().prefs().HasPendingChanges()) << "the save flushes the store";

    // Back closes the paint panels too; the next car shown is the one the picker paints.
    Play(R"tour(
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Back
press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar
press Canvas/Pages/Garage/Showroom/MainMenu/Customize
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/Paint true
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker false
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Paint
pointer down Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker/Picker
pointer up Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker/Picker
expect active Citybug true
)tour");
    EXPECT_EQ(Paint(true, 0), kCentrePick) << Describe(Paint(true, 0));
    EXPECT_EQ(Store().mat[0]->color(), dark);

    // The lobby's next start restores the saved lobby colours; the car on show is created
    // afterwards and wears its garage paint.
    Play("load 0\nexpect active Citybug true\n");
    EXPECT_EQ(Store().mat[0]->color(), dark);
    EXPECT_EQ(Paint(true, 0), Color::White);
}

TEST_F(PaintPlay, PaletteChoicesAreSavedPerCarAndIndexNineChangesNothing) {
    Play(R"tour(
set-pref CarColor0 int 9
load 0
expect active Rustbucket true
press Canvas/Pages/Garage/Showroom/MainMenu/Customize
press Canvas/Pages/Garage/Showroom/CustomizeMenu/Paint
press Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintButtons/Palette
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPalette true
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker false
press Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPalette/Colour3
expect pref CarColor0 = 3
expect pref CarColor1 = absent
press Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintButtons/Picker
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPicker true
expect active Canvas/Pages/Garage/Showroom/CustomizeMenu/PaintPalette false
)tour");

    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    game::ColorLoader* loader = car->GetComponentInChildren<game::ColorLoader>();
    if (loader == nullptr) {
        GTEST_SKIP() << "the car models carry no palette loader";
    }
    const auto& palette = game::ColorLoader::StockPalette();
    const std::shared_ptr<engine::Material> trim = loader->mat;
    EXPECT_EQ(trim->color(), palette[3]);
    // Applied whenever the car is created, in every scene; 9 leaves the material as it is.
    trim->SetColor(Color::Gray);
    Play("load 2\n");
    EXPECT_EQ(trim->color(), palette[3]);
    trim->SetColor(Color::Gray);
    Play("set-pref CarColor0 int 9\nload 1\nexpect active Rustbucket true\n");
    EXPECT_EQ(trim->color(), Color::Gray);
}

} // namespace
