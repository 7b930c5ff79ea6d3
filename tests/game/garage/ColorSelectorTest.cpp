// The lobby's paint paths: the paint store (`ColorSelector`), the picker bridge to the car on
// show, the preset palette chooser and the palette loader on the car.

#include "game/garage/ColorSelector.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/garage/ColorLoader.h"
#include "game/garage/ColorPicker.h"
#include "game/garage/ColorPickerBridge.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Materials MakeMaterials(const std::string& name, int count, const engine::Color& color) {
    Materials list;
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_shared<engine::Material>(name + std::to_string(i)));
        list.back()->SetColor(color);
    }
    return list;
}

void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
    EXPECT_EQ(actual, expected) << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                << actual.a << ")";
}

/// Lobby materials as the lobby scene holds them: 22 body and 22 rim materials, 13 accents (so
/// both the restored 12 and the saved 13 exist), every one grey until restored. The store is
/// bound to a file of the test's own, so flushes can be seen.
class LobbyPaintTest : public ::testing::Test {
protected:
    LobbyPaintTest()
        : file_(std::filesystem::temp_directory_path() /
                ("serpentine-lobby-paint-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db")) {
        std::filesystem::remove(file_);
        engine.prefs().Open(file_);
    }
    ~LobbyPaintTest() override { std::filesystem::remove(file_); }

    /// Creates the paint store (its creation step runs here) with the lists given.
    ColorSelector* Selector(int bodies = 22, int rims = 22, int accents = 13) {
        body = MakeMaterials("Body", bodies, engine::Color::Gray);
        rim = MakeMaterials("Rim", rims, engine::Color::Gray);
        accent = MakeMaterials("Accent", accents, engine::Color::Gray);
        engine::Engine::BuildScope scope(engine);
        auto* selector = engine.CreateObject("ColorSelector")->AddComponent<ColorSelector>();
        selector->mat = body;
        selector->matOfDisk = rim;
        selector->matOfElements = accent;
        selector->mat1disk = rim.empty() ? nullptr : rim[0];
        return selector;
    }

    float Saved(const std::string& key) { return engine.prefs().GetFloat(key, -7.0f); }
    bool Has(const std::string& key) { return engine.prefs().HasKey(key); }

    /// Whether `key` reached the file: a second store opened on it sees the value.
    float Flushed(const std::string& key) {
        engine::Log log;
        engine::PrefStore reread(log);
        reread.Open(file_);
        return reread.GetFloat(key, -7.0f);
    }

    engine::Engine engine{{.echoLog = false}};
    Materials body;
    Materials rim;
    Materials accent;

private:
    std::filesystem::path file_;
};

TEST_F(LobbyPaintTest, FirstStartWritesOpaqueWhiteBodiesOnlyAndRimsAndAccentsComeBackClear) {
    Selector();
    for (int i = 0; i < 22; ++i) {
        for (const char* channel : {"r_", "g_", "b_", "a_"}) {
            EXPECT_EQ(Saved(std::string("CVET_") + channel + std::to_string(i)), 1.0f) << i;
            EXPECT_FALSE(Has(std::string("CVET_diski_") + channel + std::to_string(i))) << i;
        }
        ExpectColor(body[static_cast<std::size_t>(i)]->color(), engine::Color::White);
        ExpectColor(rim[static_cast<std::size_t>(i)]->color(), engine::Color::Clear);
    }
    EXPECT_FALSE(Has("CVET_r_22"));
    EXPECT_EQ(engine.prefs().GetInt("canColor", -1), 1);
    for (int i = 0; i < 12; ++i) {
        ExpectColor(accent[static_cast<std::size_t>(i)]->color(), engine::Color::Clear);
    }
    // The thirteenth accent is saved but never restored.
    ExpectColor(accent[12]->color(), engine::Color::Gray);
    EXPECT_FALSE(Has("CVET_EL_r_0"));
}

TEST_F(LobbyPaintTest, CanColorCountsByExistenceAndSavedChannelsAreUsedUnchanged) {
    // "canColor" of 0 still means the first run is done: nothing is rewritten, and body colours
    // never saved come back clear.
    engine.prefs().SetInt("canColor", 0);
    engine.prefs().SetFloat("CVET_r_3", 1.5f);
    engine.prefs().SetFloat("CVET_g_3", -0.25f);
    engine.prefs().SetFloat("CVET_b_3", kNaN);
    engine.prefs().SetFloat("CVET_a_3", 0.5f);
    engine.prefs().SetFloat("CVET_diski_r_21", 0.25f);
    engine.prefs().SetFloat("CVET_EL_a_11", 0.75f);
    Selector();

    EXPECT_EQ(engine.prefs().GetInt("canColor", -1), 0);
    EXPECT_FALSE(Has("CVET_r_0"));
    ExpectColor(body[0]->color(), engine::Color::Clear);
    const engine::Color odd = body[3]->color();
    EXPECT_EQ(odd.r, 1.5f);
    EXPECT_EQ(odd.g, -0.25f);
    EXPECT_TRUE(std::isnan(odd.b));
    EXPECT_EQ(odd.a, 0.5f);
    ExpectColor(rim[21]->color(), {0.25f, 0.0f, 0.0f, 0.0f});
    ExpectColor(accent[11]->color(), {0.0f, 0.0f, 0.0f, 0.75f});
}

TEST_F(LobbyPaintTest, SaveStoresEveryListWithAlphaAndFlushes) {
    ColorSelector* selector = Selector();
    body[4]->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    rim[0]->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    rim[21]->SetColor({0.9f, 0.8f, 0.7f, 1.0f});
    accent[12]->SetColor({0.3f, 0.3f, 0.3f, 0.3f});
    selector->ConcretniySave();

    EXPECT_FALSE(engine.prefs().HasPendingChanges());
    EXPECT_EQ(Flushed("CVET_r_4"), 0.2f);
    EXPECT_EQ(Flushed("CVET_a_4"), 0.5f);
    EXPECT_EQ(Flushed("CVET_r_0"), 1.0f); // the first-run white, saved back
    EXPECT_EQ(Flushed("CVET_diski_b_21"), 0.7f);
    EXPECT_EQ(Flushed("CVET_diski_a_5"), 0.0f);
    EXPECT_EQ(Flushed("CVET_EL_g_12"), 0.3f);
    EXPECT_FALSE(Has("CVET_EL_r_13"));
    EXPECT_FALSE(Has("CVET_diski_r_22"));
    // "Disk_" takes the colour of `mat1disk` (rim 0 here).
    EXPECT_EQ(Flushed("Disk_r"), 0.1f);
    EXPECT_EQ(Flushed("Disk_g"), 0.2f);
    EXPECT_EQ(Flushed("Disk_b"), 0.3f);
    EXPECT_EQ(Flushed("Disk_a"), 0.4f);

    // The next lobby start gives the saved colours back.
    Selector();
    ExpectColor(body[4]->color(), {0.2f, 0.4f, 0.6f, 0.5f});
    ExpectColor(rim[0]->color(), {0.1f, 0.2f, 0.3f, 0.4f});
    ExpectColor(accent[12]->color(), engine::Color::Gray);
}

TEST_F(LobbyPaintTest, ShortListsStopOnlyThemselvesWithAnErrorLine) {
    // Twelve accents: the start has all it restores, the save misses the thirteenth.
    ColorSelector* selector = Selector(5, 22, 12);
    EXPECT_TRUE(engine.log().Contains("ColorSelector: mat has no entry 5 (it has 5)",
                                      engine::LogLevel::Error));
    ExpectColor(body[4]->color(), engine::Color::White);
    ExpectColor(rim[21]->color(), engine::Color::Clear); // the later lists still restored
    EXPECT_EQ(Saved("CVET_r_21"), 1.0f);                 // the first run does not use the list

    body[1].reset();
    selector->mat = body;
    accent[11]->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
    selector->ConcretniySave();
    EXPECT_TRUE(engine.log().Contains("ColorSelector: mat entry 1 has no material"));
    EXPECT_TRUE(engine.log().Contains("ColorSelector: matOfElements has no entry 12 (it has 12)"));
    EXPECT_EQ(Flushed("CVET_EL_r_11"), 0.5f);
    EXPECT_EQ(Flushed("CVET_diski_r_21"), 0.0f);
    EXPECT_FALSE(engine.prefs().HasPendingChanges());
}

TEST_F(LobbyPaintTest, PanelsOpenAndClose) {
    ColorSelector* selector = Selector();
    std::vector<engine::GameObject*> panels;
    for (const char* name : {"tem1", "tem2", "tem3", "tem4", "tem5", "tem6"}) {
        panels.push_back(engine.CreateObject(name));
        panels.back()->SetActive(false);
    }
    engine::GameObject* opener = engine.CreateObject("button1");
    selector->button1 = opener;
    selector->tem1 = panels[0];
    selector->tem2 = panels[1];
    selector->tem3 = panels[2];
    // tem4 left unset: a scene with fewer panels works the same.
    selector->tem5 = panels[4];
    selector->tem6 = panels[5];

    selector->canvas_ON();
    const std::vector<bool> opened = {true, false, false, false, true, false};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        EXPECT_EQ(panels[i]->activeSelf(), opened[i]) << panels[i]->name();
    }
    EXPECT_FALSE(opener->activeSelf());

    panels[1]->SetActive(true);
    panels[3]->SetActive(true);
    selector->canvas_OFF();
    for (engine::GameObject* panel : panels) {
        EXPECT_EQ(panel->activeSelf(), panel == panels[3]) << panel->name();
    }
    EXPECT_TRUE(opener->activeSelf());
}

/// A bridge between a picker and three body materials, started on car 1.
class BridgeTest : public ::testing::Test {
protected:
    ColorPickerBridge* Bridge(bool startingColour) {
        engine::GameObject* object = engine.CreateObject("Picker");
        picker = object->AddComponent<kit::colorpicker::ColorPickerWidget>();
        auto* bridge = object->AddComponent<ColorPickerBridge>();
        bridge->picker = picker;
        bridge->mat = body;
        bridge->getStartingColorFromMaterial = startingColour;
        engine.RunFrame();
        return bridge;
    }

    engine::Engine engine{{.echoLog = false}};
    Materials body = MakeMaterials("Body", 3, engine::Color::Gray);
    kit::colorpicker::ColorPickerWidget* picker = nullptr;
};

TEST_F(BridgeTest, ThePickerEditsTheCarNowOnShow) {
    ColorSelector::IdOfCar(engine) = 1;
    ColorPickerBridge* bridge = Bridge(false);
    EXPECT_EQ(bridge->material, body[1]);
    ExpectColor(picker->color(), engine::Color::White); // not taken from the material

    ColorSelector::IdOfCar(engine) = 2; // the showroom stepped on
    picker->SetColor(0.2f, 0.4f, 0.6f, 0.5f);
    ExpectColor(body[2]->color(), {0.2f, 0.4f, 0.6f, 0.5f});
    ExpectColor(body[1]->color(), engine::Color::Gray);
    EXPECT_EQ(bridge->material, body[2]);
}

TEST_F(BridgeTest, StartingColourComesFromTheMaterialClampedByThePicker) {
    ColorSelector::IdOfCar(engine) = 0;
    body[0]->SetColor({1.5f, kNaN, 0.25f, -1.0f});
    Bridge(true);
    // Out of range clamped, NaN keeps the picker's own (white) channel; the material itself is
    // left alone.
    ExpectColor(picker->color(), {1.0f, 1.0f, 0.25f, 0.0f});
    EXPECT_EQ(body[0]->color().r, 1.5f);
}

TEST_F(BridgeTest, ACarOutsideTheListChangesNothing) {
    ColorSelector::IdOfCar(engine) = 99;
    ColorPickerBridge* bridge = Bridge(true);
    EXPECT_TRUE(engine.log().Contains("ColorPickerBridge: car 99 has no material (mat has 3)",
                                      engine::LogLevel::Error));
    EXPECT_EQ(bridge->material, nullptr);
    picker->SetColor(engine::Color::Red);
    for (const auto& material : body) {
        ExpectColor(material->color(), engine::Color::Gray);
    }
    // Back on a listed car, the same listener works.
    ColorSelector::IdOfCar(engine) = 0;
    picker->SetColor(engine::Color::Blue);
    ExpectColor(body[0]->color(), engine::Color::Blue);
}

/// A car tagged "Player" carrying a palette loader on a child, and the lobby's chooser.
class PaletteTest : public ::testing::Test {
protected:
    ColorLoader* Car(const std::string& carId) {
        engine::GameObject* car = engine.CreateObject("Car");
        car->SetTag("Player");
        auto* loader = engine.CreateObject("Trim", &car->transform())->AddComponent<ColorLoader>();
        loader->mat = trim;
        loader->CarID = carId;
        return loader;
    }

    engine::Engine engine{{.echoLog = false}};
    std::shared_ptr<engine::Material> trim = MakeMaterials("Trim", 1, engine::Color::Gray)[0];
    const std::vector<engine::Color>& palette = ColorLoader::StockPalette();
};

TEST_F(PaletteTest, TheLoaderPaintsOnlyIndicesZeroToSeven) {
    ASSERT_EQ(palette.size(), 8u);
    struct Case {
        bool saved;
        int index;
        bool paints;
    };
    const Case cases[] = {{false, 0, true}, {true, 0, true},  {true, 3, true},  {true, 7, true},
                          {true, 8, false}, {true, 9, false}, {true, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(c.index) : "absent");
        engine::Engine fresh({.echoLog = false});
        if (c.saved) {
            fresh.prefs().SetInt("CarColor12", c.index);
        }
        fresh.prefs().SetInt("CarColor1", 5); // another car's choice is not read
        trim->SetColor(engine::Color::Gray);
        engine::GameObject* car = fresh.CreateObject("Car");
        auto* loader = car->AddComponent<ColorLoader>();
        loader->mat = trim;
        loader->CarID = "12";
        fresh.RunFrame();
        ExpectColor(trim->color(),
                    c.paints ? palette[static_cast<std::size_t>(c.index)] : engine::Color::Gray);
        EXPECT_FALSE(fresh.log().Contains("ColorLoader", engine::LogLevel::Error));
    }
}

TEST_F(PaletteTest, AShortPaletteOrNoMaterialIsReportedAndChangesNothing) {
    engine.prefs().SetInt("CarColor4", 5);
    ColorLoader* loader = Car("4");
    loader->Colors.resize(3);
    engine.RunFrame();
    EXPECT_TRUE(engine.log().Contains("ColorLoader: palette colour 5 of car '4' is missing",
                                      engine::LogLevel::Error));
    ExpectColor(trim->color(), engine::Color::Gray);

    engine::Engine other({.echoLog = false});
    other.CreateObject("Car")->AddComponent<ColorLoader>()->CarID = "0";
    other.RunFrame();
    EXPECT_TRUE(other.log().Contains("ColorLoader: car '0' has no palette material"));
}

TEST_F(PaletteTest, ChoosingSavesTheIndexForTheCarAndPaintsTheCarOnShow) {
    engine.prefs().SetInt("CarID", 6);
    Car("6");
    auto* chooser = engine.CreateObject("Palette")->AddComponent<ColorPicker>();
    chooser->SetColor(4);
    EXPECT_EQ(engine.prefs().GetInt("CarColor6", -1), 4);
    ExpectColor(trim->color(), palette[4]);

    // Nine is saved too; there is no ninth colour, so the car keeps its paint.
    chooser->SetColor(9);
    EXPECT_EQ(engine.prefs().GetInt("CarColor6", -1), 9);
    ExpectColor(trim->color(), palette[4]);
    EXPECT_TRUE(engine.log().Contains("ColorPicker: no palette colour 9 (the palette has 8)",
                                      engine::LogLevel::Error));
}

TEST_F(PaletteTest, ChoosingWithoutACarOnShowStillSaves) {
    auto* chooser = engine.CreateObject("Palette")->AddComponent<ColorPicker>();
    chooser->SetColor(2);
    EXPECT_EQ(engine.prefs().GetInt("CarColor0", -1), 2);
    EXPECT_TRUE(engine.log().Contains("ColorPicker: no car with a palette loader is on show"));
}

} // namespace
} // namespace game
