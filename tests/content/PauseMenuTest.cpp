// The pause menu of the free ride scene played through the playtest driver: pausing during
// the warm-up leaves the game running, pausing later freezes it, an option reaches the car,
// the exit from the frozen overlay lands in the lobby with time running, and the level chooser
// in the overlay reloads the scene into an open level.

#include "LobbyPlayFixture.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "kit/vehicle/OnScreenControls.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace content::test {
namespace {

using PauseMenuPlay = LobbyPlay;

/// The paths of what the interface shows under `root` (visible images and texts), outside
/// `except`.
std::vector<std::string> ShownUnder(const engine::GameObject& root, const std::string& path,
                                    const engine::GameObject* except) {
    std::vector<std::string> shown;
    if (!root.activeInHierarchy() || &root == except) {
        return shown;
    }
    const auto* image = root.GetComponent<engine::Image>();
    const auto* text = root.GetComponent<engine::Text>();
    if ((image != nullptr && image->enabled() && image->color().a > 0.0f) ||
        (text != nullptr && text->enabled() && !text->text().empty())) {
        shown.push_back(path);
    }
    for (int i = 0; i < root.transform().childCount(); ++i) {
        const engine::GameObject& child = root.transform().GetChild(i)->gameObject();
        for (std::string& below : ShownUnder(child, path + "/" + child.name(), except)) {
            shown.push_back(std::move(below));
        }
    }
    return shown;
}

bool Overlap(const engine::UiRect::Area& a, const engine::UiRect::Area& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
           a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
}

// Hiding the interface leaves the scene alone on screen but for the small way back; showing it
// again brings back what was there (the pedal of the throttle style, the gauges the player
// kept), whether the player taps the screen anywhere or the small button.
TEST_F(PauseMenuPlay, HiddenInterfaceLeavesACleanPictureAndComesBackAsItWas) {
    struct Case {
        const char* scene;
        const char* wayBack;
    };
    for (const Case c : {Case{"1", "Canvas/ShowInterface"}, Case{"3", "Canvas/ShowInterface"},
                         Case{"3", "Canvas/ShowInterface/Button"}}) {
        SCOPED_TRACE(std::string("scene ") + c.scene + ", back through " + c.wayBack);
        Launch({{"SL", 1},
                {"LoadingFlag1", 1},
                {"FirstRun", 3},
                {"Car0", 3},
                {"CarID", 0},
                {"tahometer", 1}});
        Play(std::string("load ") + c.scene + R"tour(
frames 2
expect active Canvas/Gauges/Tahometer false
press Canvas/HideInterface
expect active Canvas/ShowInterface true
expect active Canvas/ShowInterface/Button/Caption/RU true
)tour");
        const engine::GameObject* canvas = engine().FindByPath("Canvas");
        const engine::GameObject* wayBack = engine().FindByPath("Canvas/ShowInterface/Button");
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(ShownUnder(*canvas, "Canvas", wayBack), std::vector<std::string>{});
        // The small button stays small.
        const engine::UiRect::Area button = engine::UiRect::ScreenArea(*wayBack);
        EXPECT_LT(button.size.x * button.size.y, 0.05f * 1920.0f * 1080.0f);

        Play(std::string("press ") + c.wayBack + R"tour(
expect active Canvas/ShowInterface false
expect active Canvas/PauseButton true
expect active Canvas/HideInterface true
expect active Canvas/Pedals/GasDefault true
expect active Canvas/Pedals/GasAnalog false
expect active Canvas/Gauges/Speedometer true
expect active Canvas/Gauges/Tahometer false
)tour");
    }
}

// While a run is driven its clock is in sight: no button of the driving interface covers it.
TEST_F(PauseMenuPlay, TheRunClockIsClearOfTheDrivingButtons) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    Play("load 3\nframes 2\nexpect active Canvas/RunHud/Clock true\n");
    const engine::GameObject* clock = engine().FindByPath("Canvas/RunHud/Clock");
    ASSERT_NE(clock, nullptr);
    const engine::UiRect::Area clockArea = engine::UiRect::ScreenArea(*clock);
    int buttons = 0;
    for (const engine::GameObject* object : engine().AllObjects()) {
        if (object->activeInHierarchy() && object->GetComponent<engine::Button>() != nullptr) {
            ++buttons;
            EXPECT_FALSE(Overlap(clockArea, engine::UiRect::ScreenArea(*object)))
                << object->name() << " covers the clock";
        }
    }
    EXPECT_GE(buttons, 3);
}

TEST_F(PauseMenuPlay, PauseInTheFreeRideThenExitToTheLobby) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    Play(R"tour(
load 1
frames 2
expect pref ControllType = 0
expect pref FType = 0
expect pref GasType = 0
expect active Canvas/Pedals/GasDefault true
expect active Canvas/Pedals/GasAnalog false
press Canvas/PauseButton
expect active Canvas/PauseMenu true
expect active Canvas/PauseMenu/Controls/Option0/Mark true
expect active Canvas/PauseMenu/Controls/Option1/Mark false
expect active Canvas/PauseButton false
)tour");
    // Still warming up: the overlay is open but the game runs on.
    EXPECT_EQ(engine().time().timeScale(), 1.0f);

    Play(R"tour(
press Canvas/PauseMenu/Resume
expect active Canvas/PauseMenu false
expect active Canvas/PauseButton true
wait 3.5
press Canvas/PauseButton
expect active Canvas/PauseMenu true
press Canvas/PauseMenu/Physics/Option1
expect pref FType = 1
expect active Canvas/PauseMenu/Physics/Option1/Mark true
expect active Canvas/PauseMenu/Physics/Option0/Mark false
)tour");
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    engine::GameObject* car = engine().FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<kit::vehicle::VehicleController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->preset(), kit::vehicle::HandlingPreset::Raw);

    Play(R"tour(
press Canvas/PauseMenu/Exit
expect active Canvas/Loading true
frames 2
expect scene Garage
expect scene 0
)tour");
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(PauseMenuPlay, TheOverlaysLevelChooserReloadsTheSceneIntoAnOpenLevel) {
    Launch({{"SL", 1},
            {"LoadingFlag1", 1},
            {"FirstRun", 3},
            {"Car0", 3},
            {"CarID", 0},
            {"SuccessLevels", 2},
            {"language", 1}});
    const std::string chooser = "Canvas/PauseMenu/LevelChooser";
    std::string script = R"tour(
load 1
frames 2
wait 3.5
press Canvas/PauseButton
expect active Canvas/PauseMenu/Levels/Caption/EN true
expect active Canvas/PauseMenu/Levels/Caption/RU false
expect active Canvas/PauseMenu/LevelChooser false
press Canvas/PauseMenu/Levels
frames 1
expect active Canvas/PauseMenu/LevelChooser true
)tour";
    // Levels 0 and 1 are passed, level 2 is the next one: those three are open.
    for (int level = 0; level < 5; ++level) {
        const std::string card = chooser + "/Items/Level" + std::to_string(level);
        script += "expect active " + card + "/Lock " + (level <= 2 ? "false" : "true") + "\n";
        script += "expect active " + card + "/Star " + (level < 2 ? "true" : "false") + "\n";
    }
    // A locked level does nothing, and neither the back button nor the chooser resumes time.
    script += "press " + chooser + "/Items/Level3\npress " + chooser + "/Play\nframes 1\n";
    script += "expect pref LevelID = absent\nexpect active Canvas/Loading false\n";
    script += "press " + chooser + "/Back\nexpect active " + chooser + " false\n";
    Play(script);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);

    Play("press Canvas/PauseMenu/Levels\npress " + chooser + "/Items/Level2\npress " + chooser +
         "/Play\nexpect pref LevelID = 2\nexpect active Canvas/Loading true\n"
         "expect active Canvas/PauseMenu false\n");
    EXPECT_EQ(engine().time().timeScale(), 1.0f) << "the chooser resumes before the reload";
    Play(R"tour(
frames 2
expect scene 1
expect active FreeRide/Levels/Level2 true
expect active FreeRide/Levels/Level0 false
expect active Canvas/PauseMenu false
expect active Canvas/Loading false
)tour");
}

TEST_F(PauseMenuPlay, RankedRunsHaveNoLevelChooser) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    Play("load 3\nframes 2\n");
    EXPECT_EQ(engine().FindByPath("Canvas/PauseMenu/Levels"), nullptr);
    EXPECT_NE(engine().FindByPath("Canvas/PauseMenu/Retry"), nullptr);
}

// Each control scheme shows its own widgets, which steer the car, and so do the pedals beside
// the throttle; a scheme picked in the pause menu swaps the widgets at once.
TEST_F(PauseMenuPlay, EachSchemeShowsItsWidgetsAndTheyDriveTheCar) {
    const std::string steering = "Canvas/Pedals/Steering/";
    struct Case {
        int scheme;
        const char* shown;
        std::string steer; // script lines that steer full left, or none
    };
    const Case cases[] = {
        {0, "Wheel", "pointer down " + steering + "Wheel\ndrag " + steering + "Wheel -400 0\n"},
        // A held button turns the wheel at a rate, reaching full lock within half a second.
        {1, "Buttons", "pointer down " + steering + "Buttons/Left\nframes 30\n"},
        {2, "Tilt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scheme " + std::to_string(c.scheme));
        Launch({{"SL", 1},
                {"LoadingFlag1", 1},
                {"FirstRun", 3},
                {"Car0", 3},
                {"CarID", 0},
                {"ControllType", c.scheme}});
        Play("load 1\nframes 3\n");
        for (const char* widget : {"Wheel", "Buttons", "Tilt"}) {
            const engine::GameObject* object = engine().FindByPath(steering + widget);
            ASSERT_NE(object, nullptr) << widget;
            EXPECT_EQ(object->activeSelf(), std::string(widget) == c.shown) << widget;
        }
        engine::GameObject* car = engine().FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        const auto* controls = car->GetComponent<kit::vehicle::OnScreenControls>();
        ASSERT_NE(controls, nullptr);
        if (!c.steer.empty()) {
            Play(c.steer + "frames 1\n");
            EXPECT_FLOAT_EQ(controls->output().steer, -1.0f);
        }
        Play("pointer down Canvas/Pedals/Brake\npointer down Canvas/Pedals/Handbrake\nframes 1\n");
        EXPECT_FLOAT_EQ(controls->output().brake, 1.0f);
        EXPECT_TRUE(controls->output().handbrake);
        Play("pointer up Canvas/Pedals/Brake\npointer up Canvas/Pedals/Handbrake\nframes 1\n");
        EXPECT_FLOAT_EQ(controls->output().brake, 0.0f);
        EXPECT_FALSE(controls->output().handbrake);
    }
    Play("press Canvas/PauseButton\npress Canvas/PauseMenu/Controls/Option1\n"
         "expect active " +
         steering + "Buttons true\nexpect active " + steering + "Tilt false\n");
}

// The gauges read the car being driven: its speed in whole km/h and, on the dials' needles,
// its speed and its engine speed.
TEST_F(PauseMenuPlay, TheGaugesFollowTheCar) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    Play("load 1\nframes 2\naxis pad-throttle 1\nwait 3\n");
    const auto* car = kit::vehicle::VehicleController::Active(engine());
    ASSERT_NE(car, nullptr);
    ASSERT_GT(car->speedKmh(), 10.0f);
    const auto* kmh = engine().FindByPath("Canvas/Gauges/Speedometer/Kmh");
    const auto* speed = engine().FindByPath("Canvas/Gauges/Speedometer");
    const auto* revs = engine().FindByPath("Canvas/Gauges/Tahometer");
    ASSERT_TRUE(kmh != nullptr && speed != nullptr && revs != nullptr);
    EXPECT_EQ(kmh->GetComponent<engine::Text>()->text(),
              std::to_string(static_cast<int>(car->speedKmh())));
    EXPECT_NEAR(speed->GetComponent<engine::Image>()->fillAmount(), car->speedKmh() / 240.0f,
                1e-4f);
    EXPECT_NEAR(revs->GetComponent<engine::Image>()->fillAmount(),
                std::clamp(car->engineRpm(), 800.0f, 7000.0f) / 8000.0f, 1e-4f);
}

} // namespace
} // namespace content::test
