// Ranked pass runs played through the playtest driver: the lobby's ranked menu starts the run
// with its traffic, the finish line pays coins and rating from the run's own clock, crashes
// with traffic lose the run, the result panels show the rank change and lead back to the lobby.

#include "LobbyPlayFixture.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "game/ranked/RunReward.h"
#include "kit/traffic/TrafficSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content::test {
namespace {

/// A player past the first-run prompts, with a rating and a wallet, in the lobby.
class RankedRunPlay : public LobbyPlay {
protected:
    void LaunchPlayer(std::int32_t rating, std::int32_t language = 0) {
        Launch({{"SL", 1},
                {"LoadingFlag1", 1},
                {"language", language},
                {"CurrentELO", rating},
                {"Coins", 1000}});
    }

    /// Opens the lobby's ranked menu and starts a "Summer" or "Winter" run with `cars` of
    /// traffic, then lets the run settle for a second.
    void StartRun(std::string_view season, int cars) {
        const std::string menu = "Canvas/Pages/Play/RankedMenu/" + std::string(season);
        Play("press Canvas/Menu/Play\n"
             "press Canvas/Pages/Play/Ranked\n"
             "slide " +
             menu + "/Slider " + std::to_string(cars) +
             "\n"
             "press " +
             menu +
             "/Start\n"
             "frames 1\n"
             "wait 1\n");
        // Until the car templates carry their chassis, the player's car gets a body box here
        // so that it can cross the finish line.
        engine::GameObject* car = engine().FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        if (car->GetComponentInChildren<engine::Collider>(true) == nullptr) {
            car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4.5f});
        }
    }

    /// The paths of the first `wanted` traffic cars on the pass's lanes.
    std::vector<std::string> TrafficOnTheRoad(std::string_view scene, int wanted) {
        auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>();
        EXPECT_NE(traffic, nullptr);
        if (traffic == nullptr) {
            return {};
        }
        std::vector<std::string> paths;
        for (int frame = 0; frame < 600 && static_cast<int>(paths.size()) < wanted; ++frame) {
            engine().RunFrame();
            paths.clear();
            for (int i = 0; i < traffic->poolSize(); ++i) {
                if (traffic->onRoad(i) && static_cast<int>(paths.size()) < wanted) {
                    paths.push_back(std::string(scene) + "/Traffic/" +
                                    traffic->carObject(i)->name());
                }
            }
        }
        EXPECT_EQ(static_cast<int>(paths.size()), wanted);
        return paths;
    }

    /// The run's outcome; the test stops when the scene has none.
    game::PerevallWinOrLose& Outcome() {
        auto* outcome = engine().FindObjectOfType<game::PerevallWinOrLose>();
        if (outcome == nullptr) {
            throw std::runtime_error("the scene has no run outcome");
        }
        return *outcome;
    }
};

// Photo mode clears the interface the result panel opens on: the finish closes it first.
TEST_F(RankedRunPlay, AFinishInPhotoModeShowsItsPanel) {
    LaunchPlayer(90, 1);
    StartRun("Summer", 20);
    Play(R"(
expect scene 3
wait 5
press Canvas/CameraButtons/PhotoMode
expect active PhotoCanvas/PhotoPanel true
trigger PassSummer/Finish #Player enter
expect active Canvas/WinMenu true
expect active PhotoCanvas/PhotoPanel false
)");
}

TEST_F(RankedRunPlay, FinishPaysFromTheClockThenTheRankStepsUpAndBackLeadsToTheLobby) {
    LaunchPlayer(90, 1);
    StartRun("Summer", 20);
    Play(R"(
expect scene 3
expect active Canvas/WinMenu false
wait 100
)");
    // The finish is delivered before the frame's clock step, so it pays for this time.
    const float seconds = Outcome().TimeForLevel;
    const game::RunReward reward = game::ComputeRunReward(20, seconds, 0);
    ASSERT_GT(seconds, 100.0f);
    ASSERT_LT(seconds, 102.0f);
    EXPECT_EQ(reward.points, 19);
    const std::string points = std::to_string(reward.points);
    const std::string coins = std::to_string(reward.coins);
    const std::string rating = std::to_string(90 + reward.points);
    const std::string progress = std::to_string((90 + reward.points) % 100);
    const int whole = static_cast<int>(seconds);
    const std::string clock = std::to_string(whole / 60) + (whole % 60 < 10 ? " : 0" : " : ") +
                              std::to_string(whole % 60);
    Play(R"(
trigger PassSummer/Finish #Player enter
expect active Canvas/WinMenu true
expect active Canvas/LoseMenu false
expect active Canvas/RunHud false
# The panel opens over a clear screen and keeps the time the run took.
expect active Canvas/PauseButton false
expect active Canvas/HideInterface false
expect active Canvas/Pedals false
expect active Canvas/Gauges false
expect text Canvas/WinMenu/Time = ")" +
         clock + R"("
expect active Canvas/WinMenu/TimeCaption/EN true
expect text Canvas/WinMenu/TimeCaption/EN = "Time"
expect active Canvas/WinMenu/Title/EN true
expect active Canvas/WinMenu/Title/RU false
expect text Canvas/WinMenu/Title/EN = "Finish!"
expect text Canvas/WinMenu/Coins = ")" +
         coins + R"("
expect pref Coins = )" +
         std::to_string(1000 + reward.coins) + R"(
expect text Canvas/WinMenu/Rating = ")" +
         rating + R"("
expect text Canvas/WinMenu/Change = "+ )" +
         points + R"("
expect text Canvas/WinMenu/ProgressText = ")" +
         progress + R"( / 100"
expect pref CurrentELO = )" +
         rating + R"(
expect text Canvas/WinMenu/RankRow/Rank = "0"
# The rank change: the animation after 1.7 s, the new rank a second later.
wait 1.6
expect active Canvas/WinMenu/RankUp false
wait 0.2
expect active Canvas/WinMenu/RankUp true
expect pref CurrentRank = 0
wait 1
expect text Canvas/WinMenu/RankRow/Rank = "1"
expect pref CurrentRank = 1
# The clock runs on behind the panel; the panel's time stays.
expect text Canvas/WinMenu/Time = ")" +
         clock + R"("
# A second crossing pays nothing more.
trigger PassSummer/Finish #Player enter
expect pref CurrentELO = )" +
         rating + R"(
press Canvas/WinMenu/Back
wait 0.5
expect scene 0
)");
}

// The whole pass driven by the autopilot through 20 cars of traffic: the finish pays what the
// reward rule gives for the run's own clock and counted crashes.
TEST_F(RankedRunPlay, TheAutopilotDrivesThePassToTheFinishAndThePayFollowsTheClock) {
    LaunchPlayer(90);
    StartRun("Summer", 20);
    Play("autopilot on");
    engine::GameObject* win = engine().FindByPath("Canvas/WinMenu");
    ASSERT_NE(win, nullptr);
    const int limit = 60 * 60 * 8; // eight minutes of frames
    int frame = 0;
    for (; frame < limit && !win->activeInHierarchy() && !HasFailure(); ++frame) {
        engine().RunFrame();
    }
    ASSERT_TRUE(win->activeInHierarchy()) << "no finish after " << frame << " frames";
    const game::PerevallWinOrLose& run = Outcome();
    // The finish paid for the clock as it stood when the car crossed the line, in the physics
    // step; the clock's frame step of that same frame has added one more frame since.
    const float atFinish = run.TimeForLevel - engine().time().deltaTime();
    const game::RunReward reward = game::ComputeRunReward(20, atFinish, run.ColisionInGame);
    EXPECT_GT(run.TimeForLevel, 100.0f) << "3 km of mountain road take minutes";
    EXPECT_GT(reward.coins, 0);
    Play("expect text Canvas/WinMenu/Coins = \"" + std::to_string(reward.coins) +
         "\"\nexpect pref Coins = " + std::to_string(1000 + reward.coins) +
         "\nexpect pref CurrentELO = " + std::to_string(90 + reward.points) + "\n");
}

TEST_F(RankedRunPlay, FourthCrashWithTrafficLosesTheRunAndStepsTheRankDown) {
    LaunchPlayer(110);
    StartRun("Summer", 20);
    const std::vector<std::string> cars = TrafficOnTheRoad("PassSummer", 5);
    ASSERT_EQ(cars.size(), 5u);

    // The player's car is the only thing on the finish line's layer.
    const engine::GameObject* player = engine().FindWithTag("Player");
    for (const engine::GameObject* object : engine().AllObjects()) {
        if (object->layer() != game::PerevallWinOrLose::kPlayerLayer) {
            continue;
        }
        const engine::Transform* node = &object->transform();
        while (node != nullptr && &node->gameObject() != player) {
            node = node->parent();
        }
        EXPECT_NE(node, nullptr) << object->name() << " is on the player's layer";
    }

    Play("# Traffic crossing the line, and traffic touching traffic, do nothing.\n"
         "trigger PassSummer/Finish " +
         cars[4] +
         " enter\n"
         "contact " +
         cars[3] + " " + cars[4] +
         " begin\n"
         "expect active Canvas/WinMenu false\n"
         "expect active Canvas/CrashIndicator false\n"
         "contact #Player " +
         cars[0] +
         " begin\n"
         "expect active Canvas/CrashIndicator true\n"
         "expect log \"hu\"\n"
         "# A second touch of the same car within a second is the same crash.\n"
         "wait 0.5\n"
         "contact #Player " +
         cars[0] +
         " begin\n"
         "contact #Player " +
         cars[1] +
         " begin\n"
         "contact #Player " +
         cars[2] +
         " begin\n"
         "expect active Canvas/LoseMenu false\n"
         "wait 1.6\n"
         "expect active Canvas/CrashIndicator false\n");
    // The losing crash comes in before the frame's clock step: the panel keeps this reading.
    const engine::GameObject* clock = engine().FindByPath("Canvas/RunHud/Clock");
    ASSERT_NE(clock, nullptr);
    const std::string lastReading = clock->GetComponent<engine::Text>()->text();
    Play("contact #Player " + cars[3] +
         " begin\n"
         "expect active Canvas/LoseMenu true\n"
         "expect active Canvas/RunHud false\n"
         "expect active Canvas/PauseButton false\n"
         "expect active Canvas/Gauges false\n"
         "# The crash that lost the run tints the screen but writes nothing over the panel.\n"
         "expect active Canvas/CrashIndicator true\n"
         "expect active Canvas/CrashIndicator/Caption false\n"
         "expect text Canvas/LoseMenu/TimeCaption/RU = \"Время\"\n"
         "expect text Canvas/LoseMenu/Time = \"" +
         lastReading +
         "\"\n"
         "expect text Canvas/LoseMenu/Title/RU = \"Слишком много аварий\"\n"
         "expect text Canvas/LoseMenu/Coins = \"0\"\n"
         "expect text Canvas/LoseMenu/Rating = \"85\"\n"
         "expect text Canvas/LoseMenu/Change = \"-25\"\n"
         "expect text Canvas/LoseMenu/ProgressText = \"85 / 100\"\n"
         "expect pref CurrentELO = 85\n"
         "expect pref Coins = 1000\n"
         "expect text Canvas/LoseMenu/RankRow/Rank = \"1\"\n"
         "# The lost run is over: the finish pays nothing.\n"
         "trigger PassSummer/Finish #Player enter\n"
         "expect active Canvas/WinMenu false\n"
         "wait 1.7\n"
         "expect text Canvas/LoseMenu/RankRow/Rank = \"0\"\n"
         "expect pref CurrentRank = 0\n");
    EXPECT_EQ(Outcome().ColisionInGame, 4);
    Play("press Canvas/LoseMenu/Back\n"
         "wait 0.5\n"
         "expect scene 0\n");
}

TEST_F(RankedRunPlay, WinterRunCannotBeLostAndItsTrafficWearsWinterTyres) {
    LaunchPlayer(300);
    StartRun("Winter", 12);
    const std::vector<std::string> cars = TrafficOnTheRoad("PassWinter", 5);
    ASSERT_EQ(cars.size(), 5u);
    std::string crashes;
    for (const std::string& car : cars) {
        crashes += "contact #Player " + car + " begin\n";
    }
    Play("expect scene 4\n" + crashes +
         "expect active Canvas/LoseMenu false\n"
         "expect active Canvas/CrashIndicator false\n"
         "trigger PassWinter/Finish #Player enter\n"
         "expect active Canvas/WinMenu true\n");
    EXPECT_EQ(Outcome().ColisionInGame, 0);
    EXPECT_EQ(Outcome().AmountTraffic, 12);
    for (const std::string& car : cars) {
        const engine::GameObject* wheel = engine().FindByPath(car + "/Wheel_FL");
        ASSERT_NE(wheel, nullptr) << car;
        EXPECT_EQ(wheel->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(),
                  "TrafficWinterTyre")
            << car;
    }
}

TEST_F(RankedRunPlay, RunWithoutTrafficPaysNothing) {
    LaunchPlayer(90);
    StartRun("Summer", 0);
    Play(R"(
expect active PassSummer/Traffic true
wait 30
trigger PassSummer/Finish #Player enter
expect text Canvas/WinMenu/Coins = "0"
expect text Canvas/WinMenu/Change = "+ 0"
expect pref Coins = 1000
expect pref CurrentELO = 90
)");
    const auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>(true);
    ASSERT_NE(traffic, nullptr);
    EXPECT_FALSE(traffic->enabled());
}

} // namespace
} // namespace content::test
