// Walks each scene's interface the way a player opens it, in both languages, and reports what a
// player would find wrong on each page: widgets on top of each other, text that does not fit,
// anything off the screen (LayoutCheck.h). A scene's walk is a list of views, each reached by
// script steps from where the view before it left the scene.

#include "app/Driver.h"
#include "app/Game.h"
#include "app/Script.h"
#include "content/LayoutCheck.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace content::test {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct View {
    const char* name;
    /// Playtest script lines that open the view; they end by letting panels settle.
    std::string steps;
};

struct Pref {
    const char* key;
    int value;
};

struct Walk {
    const char* name;
    std::vector<Pref> prefs;
    std::vector<View> views;
};

// Enough frames for a panel's fade and slide to end.
const std::string kSettle = "frames 20\n";

std::string Press(const std::string& path) {
    return "press " + path + "\n" + kSettle;
}

const std::string kShowroom = "Canvas/Pages/Garage/Showroom/";
const std::string kSettings = "Canvas/Pages/Settings/";

std::vector<Walk> Walks() {
    std::vector<Walk> walks;
    walks.push_back({"FirstStart",
                     {},
                     {{"language prompt", kSettle},
                      {"start screen", Press("Canvas/LanguagePrompt/English")},
                      {"lobby after the intro", "press Canvas/Start/Next\nwait 2.5\n"}}});
    walks.push_back(
        {"Lobby",
         {{"SL", 1}, {"LoadingFlag1", 1}, {"Coins", 1000}},
         {{"showroom", kSettle},
          {"customise panel", Press(kShowroom + "MainMenu/Customize")},
          {"paint picker", Press(kShowroom + "CustomizeMenu/Paint")},
          {"showroom again", Press(kShowroom + "CustomizeMenu/Back")},
          {"locked car", Press(kShowroom + "SelectButtons/NextCar")},
          {"locked dear car", Press(kShowroom + "SelectButtons/NextCar") +
                                  Press(kShowroom + "SelectButtons/NextCar") +
                                  Press(kShowroom + "SelectButtons/NextCar")},
          {"too few coins", Press(kShowroom + "SelectButtons/Buy")},
          {"play page", Press(kShowroom + "Shop/Close") + Press("Canvas/Menu/Play")},
          {"ranked menu", Press("Canvas/Pages/Play/Ranked")},
          {"level strip scrolled", Press("Canvas/Pages/Play/RankedMenu/Back") +
                                       "slide Canvas/Pages/Play/Levels/Scrollbar 1\n" + kSettle},
          {"settings page", Press("Canvas/Menu/Settings")},
          {"controls panel", Press(kSettings + "Tabs/Controls")},
          {"graphics panel", Press(kSettings + "Tabs/Graphics")},
          {"language panel", Press(kSettings + "Tabs/Language")}}});
    // The starter car and one with many part categories.
    for (const auto& [car, categories] : {std::pair{0, 8}, std::pair{8, 10}}) {
        Walk garage{car == 0 ? "GarageStarter" : "GarageSports",
                    {{"SL", 1}, {"CarID", car}, {"Coins", 100000}},
                    {{"categories", "load 2\n" + kSettle}}};
        const char* names[] = {"rims",   "tyres",  "fitment", "body paint", "rim paint",
                               "part 5", "part 6", "part 7",  "part 8",     "part 9"};
        for (int category = 0; category < categories; ++category) {
            garage.views.push_back(
                {names[category], Press("Canvas/Categories/Category" + std::to_string(category))});
        }
        // Past the stock item, where a price shows.
        garage.views.push_back({"rims priced", Press("Canvas/Categories/Category0") +
                                                   Press("Canvas/SelectButtons/Next")});
        walks.push_back(std::move(garage));
    }
    return walks;
}

struct Case {
    Walk walk;
    int language;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.walk.name) + (info.param.language == 0 ? "Russian" : "English");
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Walk& walk : Walks()) {
        cases.push_back({walk, 0});
        cases.push_back({walk, 1});
    }
    return cases;
}

class LayoutTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("serpentine-layout-" + std::to_string(getpid()) + "-" + CaseName({GetParam(), 0}));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        game_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<app::Game> game_;
};

TEST_P(LayoutTest, EveryViewReadsAndPresses) {
    const FontMetrics font(kFontFile);
    if (!font.loaded()) {
        GTEST_SKIP() << "no font at " << kFontFile << " (fonts-dejavu-core)";
    }
    const Case& param = GetParam();
    game_ = std::make_unique<app::Game>(app::Game::Options{.dataDir = dir_, .echoLog = false});
    engine::PrefStore& prefs = game_->engine().prefs();
    for (const Pref& pref : param.walk.prefs) {
        prefs.SetInt(pref.key, pref.value);
    }
    prefs.SetInt("language", param.language);

    for (const View& view : param.walk.views) {
        const app::ParseResult parsed = app::ParseScript(view.steps, view.name);
        ASSERT_FALSE(parsed.error) << view.name << ": " << parsed.error->message;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(app::RunScript(*game_, parsed.script, out, err), app::kExitFinished)
            << view.name << ": " << err.str();
        for (const std::string& fault : LayoutFaults(game_->engine(), font)) {
            ADD_FAILURE() << view.name << ": " << fault;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LayoutTest, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
} // namespace content::test
