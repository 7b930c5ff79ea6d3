// Walks each scene's interface the way a player opens it, in both languages, and reports what a
// player would find wrong on each page: widgets on top of each other, text that does not fit,
// anything off the screen (LayoutCheck.h). A scene's walk is a list of views, each reached by
// script steps from where the view before it left the scene.

#include "app/Driver.h"
#include "app/Game.h"
#include "app/Script.h"
#include "content/LayoutCheck.h"
#include "content/levels/LevelTable.h"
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

// The test is skipped when this file is absent, since widths could not be measured.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The faults are looked for once, after all the steps have run. Whatever closes a view's panel
// therefore belongs at the start of the next view's steps, or the panel would be gone before it is
// checked.
struct View {
    const char* name;
    /// Playtest script lines that open the view; they end by letting panels settle.
    std::string steps;
};

// An integer preference, stored before the first view's steps run.
struct Pref {
    const char* key;
    int value;
};

// One run of the game from an empty data directory. The name becomes part of a test name, so it
// must be unique and made of letters and digits.
struct Walk {
    const char* name;
    std::vector<Pref> prefs;
    std::vector<View> views;
};

// Enough frames for a panel's fade and slide to end.
const std::string kSettle = "frames 20\n";

// Settles after the press, so that the next step or the check does not meet a panel halfway
// through its slide.
std::string Press(const std::string& path) {
    return "press " + path + "\n" + kSettle;
}

// A line that puts the player's car in level `level`'s bay, where it parks.
std::string ParkIn(int level) {
    // `level` is used directly as the index into Levels(), and it must match the LevelID the walk
    // has stored, or the car lands in another level's bay.
    const levels::Pose& bay = levels::Levels()[static_cast<std::size_t>(level)].bay;
    std::ostringstream line;
    line << "place #Player " << bay.position.x << " " << bay.position.y << " " << bay.position.z
         << " " << bay.yaw << "\n";
    return line.str();
}

const std::string kShowroom = "Canvas/Pages/Garage/Showroom/";
const std::string kSettings = "Canvas/Pages/Settings/";

// Each walk gets its own game, so walks can be reordered freely. The views inside one cannot:
// their steps press buttons that earlier views have brought up.
std::vector<Walk> Walks() {
    std::vector<Walk> walks;
    // No preferences at all, so the game starts as newly installed and shows the language prompt.
    walks.push_back({"FirstStart",
                     {},
                     {{"language prompt", kSettle},
                      {"start screen", Press("Canvas/LanguagePrompt/English")},
                      {"lobby after the intro", "press Canvas/Start/Next\nwait 2.5\n"}}});
    // The totals are the largest and smallest int, to give the statistics panel its longest
    // numbers; the smallest is written as a subtraction because 2147483648 does not fit an int.
    // Coins stay at 1000 so that buying the dear car fails and opens the shop, which the next view
    // closes before it goes on to the play page.
    walks.push_back(
        {"Lobby",
         {{"SL", 1},
          {"LoadingFlag1", 1},
          {"Coins", 1000},
          {"TotalPassed", 2147483647},
          {"TotalFailed", -2147483647 - 1},
          {"LevelXP", 999999999}},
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
          {"statistics panel",
           Press("Canvas/Pages/Play/RankedMenu/Back") + Press("Canvas/Pages/Play/Statistics")},
          {"level strip scrolled", Press("Canvas/Pages/Play/StatisticsPanel/Back") +
                                       "slide Canvas/Pages/Play/Levels/Scrollbar 1\n" + kSettle},
          {"settings page", Press("Canvas/Menu/Settings")},
          {"controls panel", Press(kSettings + "Tabs/Controls")},
          {"graphics panel", Press(kSettings + "Tabs/Graphics")},
          {"language panel", Press(kSettings + "Tabs/Language")}}});
    // The starter car and one with many part categories.
    for (const auto& [car, categories] : {std::pair{0, 8}, std::pair{8, 10}}) {
        // Opens on the category list of scene 2 for the car chosen by CarID; the views for the
        // single categories are added below.
        Walk garage{car == 0 ? "GarageStarter" : "GarageSports",
                    {{"SL", 1}, {"CarID", car}, {"Coins", 100000}},
                    {{"categories", "load 2\n" + kSettle}}};
        // Indexed by category number, so it needs at least as many names as the largest category
        // count above, which is 10.
        const char* names[] = {"rims",   "tyres",  "fitment", "body paint", "rim paint",
                               "part 5", "part 6", "part 7",  "part 8",     "part 9"};
        for (int category = 0; category < categories; ++category) {
            // Category 7, for example, becomes the view "part 7", reached by pressing
            // Canvas/Categories/Category7.
            garage.views.push_back(
                {names[category], Press("Canvas/Categories/Category" + std::to_string(category))});
        }
        // Past the stock item, where a price shows.
        garage.views.push_back({"rims priced", Press("Canvas/Categories/Category0") +
                                                   Press("Canvas/SelectButtons/Next")});
        walks.push_back(std::move(garage));
    }

    // The driving scenes: a player with the starter car, on quiet roads.
    const std::vector<Pref> driver{{"SL", 1},           {"LoadingFlag1", 1}, {"FirstRun", 3},
                                   {"Car0", 3},         {"CarID", 0},        {"trafficCount", 0},
                                   {"SuccessLevels", 8}};
    // `pause` and `resume` go in pairs across views: one that ends paused leaves it to a later
    // view to resume before it presses anything on the driving interface.
    const std::string pause = Press("Canvas/PauseButton");
    const std::string resume = Press("Canvas/PauseMenu/Close");
    // The undoing steps lead each view: the traffic panel is closed before pausing, and the hidden
    // interface is shown again before the pause button is pressed.
    walks.push_back(
        {"FreeRide",
         driver,
         {{"driving", "load 1\n" + kSettle},
          {"traffic panel", Press("Canvas/Traffic")},
          {"paused", Press("Canvas/TrafficPanel/Close") + pause},
          {"level chooser", Press("Canvas/PauseMenu/Levels")},
          {"level chooser scrolled", "slide Canvas/PauseMenu/LevelChooser/Scrollbar 1\n" + kSettle},
          {"interface hidden",
           Press("Canvas/PauseMenu/LevelChooser/Back") + resume + Press("Canvas/HideInterface")},
          {"buttons scheme", Press("Canvas/ShowInterface") + pause +
                                 Press("Canvas/PauseMenu/Controls/Option1") + resume},
          {"tilt scheme", pause + Press("Canvas/PauseMenu/Controls/Option2") +
                              Press("Canvas/PauseMenu/Throttle/Option1") + resume},
          {"vehicle menu", Press("Canvas/VehicleUi/MenuButton")},
          {"door panel", Press("Canvas/VehicleUi/Menu/Doors")},
          {"drone out", Press("Canvas/VehicleUi/Menu/Drone")},
          {"drone hovering, car driven", Press("Canvas/VehicleUi/DronePanel/Toggles/CarInput")},
          {"drone module", Press("Canvas/VehicleUi/Menu/Drone") +
                               Press("Canvas/VehicleUi/MenuButton") +
                               Press("Canvas/Quadcopter")}}});
    // A copy, so that LevelID does not reach the later walks that use `driver`.
    std::vector<Pref> timed = driver;
    timed.push_back({"LevelID", 5});
    // Failing and finishing are forced by script instead of driven: a contact with a cone fails
    // the level, then Retry, three frames and a car placed in the bay lead to the finish. The 4.5
    // seconds keep it standing there.
    walks.push_back(
        {"ParkingLevel",
         timed,
         {{"driving", "load 1\n" + kSettle},
          {"paused", pause},
          {"interface hidden", resume + Press("Canvas/HideInterface")},
          {"failed", Press("Canvas/ShowInterface") +
                         "contact #Player FreeRide/Levels/Level5/Obstacles/Cone0 begin\n" +
                         kSettle},
          {"finished", Press("Canvas/Levels/Level5/FailedMenu/Retry") + "frames 3\n" + ParkIn(5) +
                           "wait 4.5\n" + kSettle}}});
    // The longest level name, and the course with its clock.
    for (const int level : {6, 8}) {
        // Copied afresh on each pass, so each walk carries a single LevelID: 6 for CourseLevel, 8
        // for LongNamedLevel.
        std::vector<Pref> chosen = driver;
        chosen.push_back({"LevelID", level});
        walks.push_back({level == 6 ? "CourseLevel" : "LongNamedLevel",
                         chosen,
                         {{"driving", "load 1\n" + kSettle}}});
    }
    // The win comes from a scripted entry into the finish trigger, after the interface hidden by
    // the view before has been shown again.
    walks.push_back({"RankedSummer",
                     driver,
                     {{"driving", "load 3\n" + kSettle},
                      {"paused", pause},
                      {"interface hidden", resume + Press("Canvas/HideInterface")},
                      {"won", Press("Canvas/ShowInterface") +
                                  "trigger PassSummer/Finish #Player enter\nwait 3\n"}}});
    // Four contacts, each with a different traffic car, from TrafficCar0 to TrafficCar3, and 1.2
    // seconds apart. They play only in the "lost" view, after the game has been resumed.
    std::string crashes;
    for (int car = 0; car < 4; ++car) {
        crashes += "contact #Player PassWinter/Traffic/TrafficCar" + std::to_string(car) +
                   " begin\nwait 1.2\n";
    }
    // A run with traffic to crash into starts from the lobby's ranked menu, which sets it.
    const std::string winter = "Canvas/Pages/Play/RankedMenu/Winter/";
    walks.push_back(
        {"RankedWinter",
         driver,
         {{"driving", "press Canvas/Menu/Play\npress Canvas/Pages/Play/Ranked\nslide " + winter +
                          "Slider 10\npress " + winter + "Start\nframes 1\n" + kSettle},
          {"paused", pause},
          {"lost", resume + crashes + "wait 3\n"}}});
    return walks;
}

struct Case {
    Walk walk;
    // 0 is Russian and 1 is English, as CaseName spells out; the value goes into the "language"
    // preference.
    int language;
};

// Gives names such as LobbyRussian. SetUp uses them for the data directory too, so two cases with
// one name would clash in both places.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.walk.name) + (info.param.language == 0 ? "Russian" : "English");
}

// Doubles the list: the ten walks become twenty cases, with the two languages of a walk next to
// each other.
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
        // The process id and the case name keep test processes running side by side out of each
        // other's files. CaseName reads only the parameter, so the index 0 passed here has no
        // meaning.
        dir_ = std::filesystem::temp_directory_path() /
               ("serpentine-layout-" + std::to_string(getpid()) + "-" + CaseName({GetParam(), 0}));
        // A directory left by an earlier process with the same id would bring its old preferences
        // along.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // The game goes first, so that it no longer uses the directory when that is removed. After
        // a skipped test there is no game, and reset() does nothing.
        game_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<app::Game> game_;
};

TEST_P(LayoutTest, EveryViewReadsAndPresses) {
    const FontMetrics font(kFontFile);
    // Checked before the game is built: with no font each width would be 0, and text too wide for
    // its box would pass.
    if (!font.loaded()) {
        GTEST_SKIP() << "no font at " << kFontFile << " (fonts-dejavu-core)";
    }
    const Case& param = GetParam();
    game_ = std::make_unique<app::Game>(app::Game::Options{.dataDir = dir_, .echoLog = false});
    // The preferences go in before any script runs, so the first scene a view loads already finds
    // them.
    engine::PrefStore& prefs = game_->engine().prefs();
    for (const Pref& pref : param.walk.prefs) {
        prefs.SetInt(pref.key, pref.value);
    }
    prefs.SetInt("language", param.language);

    for (const View& view : param.walk.views) {
        const app::ParseResult parsed = app::ParseScript(view.steps, view.name);
        // A failed step ends the whole case, because later views start from the scene this one
        // should have reached.
        ASSERT_FALSE(parsed.error) << view.name << ": " << parsed.error->message;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(app::RunScript(*game_, parsed.script, out, err), app::kExitFinished)
            << view.name << ": " << err.str();
        // Faults do not stop the walk, so a single run lists those of all its views.
        for (const std::string& fault : LayoutFaults(game_->engine(), font)) {
            ADD_FAILURE() << view.name << ": " << fault;
        }
    }
}

// A case appears as Scenes/LayoutTest.EveryViewReadsAndPresses/LobbyRussian, which can be used as
// a filter to run that walk alone.
INSTANTIATE_TEST_SUITE_P(Scenes, LayoutTest, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
} // namespace content::test
