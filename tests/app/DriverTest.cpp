/*
 * Plays short scripts through the parser and the runner against a real game and checks the exit
 * status, the printed text, the error line and the state left behind. The scenes are built here:
 * widgets write to the preference store and probes write to the log, so a later `expect` line of
 * the same script can see what an earlier command did. The fixture gives a test its own data
 * folder and a game not yet booted, and `Play` carries a script from text to outcome. Tests that
 * need a window, a second game or a look at the saved file go round `Play` and call the runner or
 * open the store themselves.
 */
#include "app/Driver.h"

#include "app/Dump.h"
#include "app/Game.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/hud/PhotoShutter.h"
#include "kit/traffic/Autopilot.h"
#include "kit/traffic/RoadNetwork.h"
#include "kit/traffic/TrafficSystem.h"
#include "kit/vehicle/VehicleFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

/// Writes what it sees of the device input into the log, so scripts can check it arrived.
class InputProbe : public engine::Component {
public:
    // The log of a freshly booted scene 0 must hold this line and no other: one expected error
    // says "none in 1 log line", and the printed log is compared with a single entry. Another line
    // written at start breaks both.
    void Start() override { log().Info("probe started"); }
    void Update() override {
        const engine::Input& input = engine().input();
        if (input.GetKeyDown("space")) {
            log().Info("key space down");
        }
        // An idle axis is skipped, so that frames without steering leave the log alone.
        // `std::to_string` writes -0.5 as "-0.500000", which still contains the "steer -0.5" that
        // the script looks for.
        if (input.GetAxis("Steer") != 0.0f) {
            log().Info("steer " + std::to_string(input.GetAxis("Steer")));
        }
        // Has no edge check, so it writes a line in each frame the pointer stays down, unlike the
        // key above, which is asked for its press.
        if (input.GetPrimaryPointer()) {
            log().Info("pointer held");
        }
    }
};

/// Writes the contacts and overlaps it receives into the log.
class HitProbe : public engine::Component {
public:
    // The log names the other side of the contact. The probe sits on the car, so `contact
    // Track/Car Track/Wall begin` must give "collision enter Wall", and with the two paths swapped
    // the exit still names the wall.
    void OnCollisionEnter(const engine::Collision& hit) override { Note("collision enter", hit); }
    void OnCollisionExit(const engine::Collision& hit) override { Note("collision exit", hit); }
    void OnTriggerEnter(engine::Collider& other) override {
        log().Info("trigger enter " + other.gameObject().name());
    }

private:
    // A collision may carry no object; it is then logged as "?" instead of being followed through
    // a null pointer.
    void Note(const std::string& what, const engine::Collision& hit) {
        log().Info(what + " " + (hit.gameObject != nullptr ? hit.gameObject->name() : "?"));
    }
};

// `parent` must not be null. Siblings are created in call order, and the scene print test finds
// them by that index.
engine::GameObject* Child(engine::Engine& e, const char* name, engine::GameObject* parent) {
    return e.CreateObject(name, &parent->transform());
}

// Shared by the lane, the car's starting point and the check that the autopilot stays on the ring,
// so that all three move together.
constexpr float kRingRadius = 60.0f;

// A flat ground with the test car (tagged Player) on it, heading north at (-60, 0, 0); with
// `lanes`, a one-lane ring of 60 m radius round the origin through that point, and three traffic
// cars.
void BuildDrivingScene(engine::Engine& e, bool lanes) {
    // The box is 2 high with its centre at -1, so its top lies at -1 + 2 / 2 = 0, the height of
    // the car's start and of the lane. It reaches 200 m to each side, which also keeps ground
    // under the spots at z = -100 where a script puts the car.
    auto* ground = e.CreateObject("Ground")->AddComponent<engine::BoxCollider>();
    ground->SetSize({400.0f, 2.0f, 400.0f});
    ground->SetCenter({0.0f, -1.0f, 0.0f});
    kit::vehicle::testing::Car car =
        kit::vehicle::testing::BuildCar(e, kit::vehicle::testing::At({-kRingRadius, 0.0f, 0.0f}));
    car.object->SetTag("Player");
    // Carries no body or collider, so a script can place it in mid-air at (3, 4, 0) and still find
    // it there.
    e.CreateObject("Sign");
    if (!lanes) {
        return;
    }
    std::vector<engine::Vector3> ring;
    // Point 0 is (-60, 0, 0), where the car stands, and point 9, at 90 degrees, is (0, 0, 60). The
    // lane therefore leaves the car's start northward, the way the car faces. The last point is at
    // 350 degrees, so the first one is not repeated.
    for (int i = 0; i < 36; ++i) {
        const float angle = static_cast<float>(i) * 10.0f * engine::Mathf::Deg2Rad;
        ring.emplace_back(-kRingRadius * std::cos(angle), 0.0f, kRingRadius * std::sin(angle));
    }
    kit::traffic::RoadNetwork network;
    network.AddLane(kit::traffic::LaneSpline(std::move(ring), true), 15.0f);
    auto* traffic = e.CreateObject("Traffic")->AddComponent<kit::traffic::TrafficSystem>();
    traffic->settings.minSpawnDistance = 40.0f;
    traffic->SetNetwork(std::move(network));
    // The same-seed test counts on this number: three traffic cars and the player's give 4 * 3
    // coordinates.
    traffic->SetVehicleCount(3);
}

// Scene 0 "Test": a menu with one widget of each kind, a locked button, a hidden panel and a
// button that leaves for scene 1 "Other"; a track with a car that notes its hits, a wall, a
// finish trigger, an object without a collider and a hidden one.
void RegisterTestScenes(engine::Engine& engine) {
    // The order of creation is part of what the tests check. The printed scene is read by index:
    // roots Menu, Probe, Track, and under the canvas Coins 0, Play 1, Volume 2, Sound 3, Locked 4,
    // Hidden Panel 5. Add new objects at the end of their group, but keep Leave the last widget,
    // since the headless click expects to hit it.
    engine.scenes().Register(0, "Test", [](engine::Engine& e) {
        engine::GameObject* menu = e.CreateObject("Menu");
        menu->SetTag("Menu");
        engine::GameObject* canvas = Child(e, "Canvas", menu);

        auto* coins = Child(e, "Coins", canvas)->AddComponent<engine::Text>();
        coins->SetText("Clicks: 0");
        engine::GameObject* play = Child(e, "Play", canvas);
        play->SetTag("Play");
        auto* playButton = play->AddComponent<engine::Button>();
        // The count is kept in the store and not in the label, so it goes on from the stored
        // number when the scene is loaded again, although the label starts at 0. The label is held
        // through a `Ref` and tested before use, as it may be gone by the time of a click.
        playButton->onClick.AddListener([&e, label = engine::Ref<engine::Text>(coins)] {
            const int clicks = e.prefs().GetInt("Clicks") + 1;
            e.prefs().SetInt("Clicks", clicks);
            if (label) {
                label->SetText("Clicks: " + std::to_string(clicks));
            }
        });

        auto* volume = Child(e, "Volume", canvas)->AddComponent<engine::Slider>();
        // Set before the listener is attached, so the starting value cannot write the Volume key.
        // The print test expects the store to hold its own three keys and nothing else.
        volume->SetValue(0.25f);
        volume->onValueChanged.AddListener([&e](float v) { e.prefs().SetFloat("Volume", v); });
        auto* sound = Child(e, "Sound", canvas)->AddComponent<engine::Toggle>();
        sound->onValueChanged.AddListener([&e](bool on) { e.prefs().SetInt("Sound", on ? 1 : 0); });

        Child(e, "Locked", canvas)->AddComponent<engine::Button>()->SetInteractable(false);
        engine::GameObject* panel = Child(e, "Hidden Panel", canvas);
        panel->SetTag("Secret");
        // Close stays active itself and is hidden only through its parent. That gives the print
        // test an object with `active` false and `activeSelf` true, and the press test its "under
        // a hidden parent" refusal.
        Child(e, "Close", panel)->AddComponent<engine::Button>();
        panel->SetActive(false);
        Child(e, "Leave", canvas)->AddComponent<engine::Button>()->onClick.AddListener([&e] {
            e.scenes().LoadScene("Other");
        });

        e.CreateObject("Probe")->AddComponent<InputProbe>();

        engine::GameObject* track = e.CreateObject("Track");
        engine::GameObject* car = Child(e, "Car", track);
        car->AddComponent<engine::BoxCollider>();
        car->AddComponent<HitProbe>();
        // Far apart, so that only the script's contacts happen.
        engine::GameObject* wall = Child(e, "Wall", track);
        wall->transform().SetPosition({10.0f, 0.0f, 0.0f});
        wall->AddComponent<engine::BoxCollider>();
        engine::GameObject* finish = Child(e, "Finish", track);
        finish->transform().SetPosition({20.0f, 0.0f, 0.0f});
        finish->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        // Sign is visible but has no collider, while Ghost has a collider but is hidden, so a
        // contact or trigger with one is refused for a different reason than with the other.
        Child(e, "Sign", track);
        engine::GameObject* ghost = Child(e, "Ghost", track);
        ghost->transform().SetPosition({30.0f, 0.0f, 0.0f});
        ghost->AddComponent<engine::BoxCollider>();
        ghost->SetActive(false);
    });
    engine.scenes().Register(1, "Other", [](engine::Engine& e) { e.CreateObject("Other"); });
    // Road and Lot differ only in the lanes and traffic, so a refusal in Lot comes from the
    // missing road network and not from a missing car.
    engine.scenes().Register(2, "Road", [](engine::Engine& e) { BuildDrivingScene(e, true); });
    engine.scenes().Register(3, "Lot", [](engine::Engine& e) { BuildDrivingScene(e, false); });
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // so for tests within one process. A second `SetUp` in the same test gets the same path,
        // so the folder is emptied first to give the new game an empty store.
        dir_ = std::filesystem::temp_directory_path() /
               ("serpentine-driver-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        // The game is only constructed here, not booted, which lets a test boot it by hand and
        // change its state before the script runs.
        game_ = std::make_unique<Game>(
            Game::Options{.dataDir = dir_, .echoLog = false, .registerScenes = RegisterTestScenes});
    }

    void TearDown() override {
        // The game goes before its folder, so that it is done with the store and log files when
        // they are removed.
        game_.reset();
        std::filesystem::remove_all(dir_);
    }

    struct Outcome {
        int status;
        std::string out;
        std::string err;
    };

    // Runs on the fixture's current game and leaves it alive, so a second call carries on in the
    // scene and store the first one left. The name "t.tour" is the prefix of the expected error
    // lines. A parse error is recorded with EXPECT because ASSERT cannot be used in a function
    // that returns a value; its message is read only when there is an error.
    Outcome Play(std::string_view text) {
        const ParseResult parsed = ParseScript(text, "t.tour");
        EXPECT_FALSE(parsed.error) << parsed.error->message;
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunScript(*game_, parsed.script, out, err);
        return {status, out.str(), err.str()};
    }

    std::filesystem::path dir_;
    std::unique_ptr<Game> game_;
};

// The numbers build on one another. Two presses, one by path and one by tag, make Clicks 2, and
// the pointer going down and up on the same button makes it 3. Sliding to 2 stores 1.0, the
// slider's upper end, and switching the toggle on twice leaves it on.
TEST_F(DriverTest, PlaysAPassingScript) {
    const Outcome outcome = Play(R"(# every command that passes, and effects seen by the next one
expect scene 0
expect scene Test
expect log "probe started"          # scene 0 ran its first frame before line 1
expect active Menu/Canvas/Play true
expect active #Secret false
expect active "Menu/Canvas/Hidden Panel/Close" false
press Menu/Canvas/Play
press #Play
expect text Menu/Canvas/Coins = "Clicks: 2"
expect pref Clicks = 2
slide Menu/Canvas/Volume 2
expect pref Volume = 1.0
toggle Menu/Canvas/Sound on
toggle Menu/Canvas/Sound on
expect pref Sound = 1
pointer down Menu/Canvas/Play
pointer up Menu/Canvas/Play
drag Menu/Canvas/Volume 5 0
expect pref Clicks = 3
key space
expect log "key space down"
axis Steer -0.5
expect log "steer -0.5"
hold on
expect log "pointer held"
set-pref Name float -inf
expect pref Name = -inf
expect pref Missing = absent
contact Track/Car Track/Wall begin
expect log "collision enter Wall"
contact Track/Wall Track/Car end
expect log "collision exit Wall"
trigger Track/Finish Track/Car enter
expect log "trigger enter Finish"
wait 0.25
frames 2
load Other
expect scene 1
expect active Other true
load 0
expect scene Test
)");
    EXPECT_EQ(outcome.status, kExitFinished) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "");
}

TEST_F(DriverTest, ReportsFailedExpectationsAndScriptErrors) {
    struct Case {
        const char* script;
        int status;
        const char* err;
    };
    // Messages are compared whole, with the number of the script line that failed. Preferences
    // must match in type as well as value, and 0 does not pass for -0.0. The distances are worked
    // out by hand: (3, 4, 0) lies 5 m from the origin, beyond the 4.5 allowed, and (-1, 0.25, 0)
    // lies 1 m from (0, 0.25, 0), beyond 0.9.
    const Case cases[] = {
        {"expect text Menu/Canvas/Coins = \"Coins: 1\"", kExitFailedExpect,
         "t.tour:1: expected text \"Coins: 1\" at Menu/Canvas/Coins, found \"Clicks: 0\"\n"},
        {"frames 1\nexpect active #Secret true", kExitFailedExpect,
         "t.tour:2: expected #Secret active true, found false\n"},
        {"set-pref A int 5\nexpect pref A = 5.0", kExitFailedExpect,
         "t.tour:2: expected pref \"A\" = float 5, found int 5 (a float expectation does not "
         "match an int key)\n"},
        {"set-pref A float 5\nexpect pref A = 5", kExitFailedExpect,
         "t.tour:2: expected pref \"A\" = int 5, found float 5 (an int expectation does not "
         "match a float key)\n"},
        {"set-pref A float 0\nexpect pref A = -0.0", kExitFailedExpect,
         "t.tour:2: expected pref \"A\" = float -0, found float 0\n"},
        {"expect pref A = 1", kExitFailedExpect,
         "t.tour:1: expected pref \"A\" = int 1, found it absent\n"},
        {"set-pref A int 1\nexpect pref A = absent", kExitFailedExpect,
         "t.tour:2: expected pref \"A\" absent, found int 1\n"},
        {"expect scene Other", kExitFailedExpect,
         "t.tour:1: expected scene \"Other\", found scene 0 \"Test\"\n"},
        {"expect log \"never\"", kExitFailedExpect,
         "t.tour:1: expected a log line containing \"never\", found none in 1 log line\n"},
        {"load 7", kExitScriptError, "t.tour:1: no scene 7 in the build table\n"},
        {"load Nowhere", kExitScriptError, "t.tour:1: no scene \"Nowhere\" in the build table\n"},
        {"press Menu/Canvas/Nope", kExitScriptError, "t.tour:1: no object at Menu/Canvas/Nope\n"},
        {"expect active #Nobody true", kExitScriptError, "t.tour:1: no object tagged \"Nobody\"\n"},
        {"press \"Menu/Canvas/Hidden Panel/Close\"", kExitScriptError,
         "t.tour:1: cannot press Menu/Canvas/Hidden Panel/Close: 'Close' is under a hidden "
         "parent\n"},
        {"press #Secret", kExitScriptError,
         "t.tour:1: cannot press #Secret: 'Hidden Panel' is not a widget\n"},
        {"press Menu/Canvas/Locked", kExitScriptError,
         "t.tour:1: cannot press Menu/Canvas/Locked: 'Locked' is not interactable\n"},
        {"pointer down Menu/Canvas/Locked", kExitScriptError,
         "t.tour:1: cannot pointer down on Menu/Canvas/Locked: 'Locked' is not interactable\n"},
        {"press Menu/Canvas/Coins", kExitScriptError,
         "t.tour:1: cannot press Menu/Canvas/Coins: 'Coins' is a text label, not a button\n"},
        {"toggle Menu/Canvas/Play on", kExitScriptError,
         "t.tour:1: cannot toggle Menu/Canvas/Play: 'Play' is a button, not a toggle\n"},
        {"slide Menu/Canvas/Sound 1", kExitScriptError,
         "t.tour:1: cannot slide Menu/Canvas/Sound: 'Sound' is a toggle, not a slider or "
         "scrollbar\n"},
        {"trigger Track/Finish Track/Sign enter", kExitScriptError,
         "t.tour:1: cannot deliver trigger between Track/Finish and Track/Sign: Track/Sign has "
         "no collider\n"},
        {"contact Track/Car Track/Ghost begin", kExitScriptError,
         "t.tour:1: cannot deliver contact between Track/Car and Track/Ghost: Track/Ghost is "
         "hidden\n"},
        {"expect text Menu/Canvas/Play = \"x\"", kExitScriptError,
         "t.tour:1: Menu/Canvas/Play has no Text\n"},
        // The click queues a load; the next frame swaps the scene before its input point.
        {"press Menu/Canvas/Leave\npress Menu/Canvas/Leave", kExitScriptError,
         "t.tour:2: cannot press Menu/Canvas/Leave: the object was destroyed before the "
         "frame's input point\n"},
        // Driving: scene 3 has a car but no lanes.
        {"autopilot on", kExitScriptError,
         "t.tour:1: cannot switch the autopilot on: no player car\n"},
        {"autopilot off", kExitScriptError,
         "t.tour:1: cannot switch the autopilot off: no player car\n"},
        {"load Lot\nautopilot on", kExitScriptError,
         "t.tour:2: cannot switch the autopilot on: no road network in scene 3 \"Lot\"\n"},
        {"load Lot\nautopilot off", kExitFinished, ""},
        {"place Nowhere 0 0 0", kExitScriptError, "t.tour:1: no object at Nowhere\n"},
        {"expect near Nowhere 0 0 0 1", kExitScriptError, "t.tour:1: no object at Nowhere\n"},
        {"place Track/Sign 3 4 0\nexpect near Track/Sign 0 0 0 4.5", kExitFailedExpect,
         "t.tour:2: expected Track/Sign within 4.5 m of (0, 0, 0), found it at (3, 4, 0), 5 m "
         "away\n"},
        {"place Track/Sign -1 0.25 0 45\nexpect near Track/Sign 0 0.25 0 0.9", kExitFailedExpect,
         "t.tour:2: expected Track/Sign within 0.9 m of (0, 0.25, 0), found it at (-1, 0.25, 0), "
         "1 m away\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // GoogleTest calls this pair once for the whole test, so it is repeated here to give each
        // case a new game and an empty store. Without it the key A set by one case would still be
        // there for the later case that expects it absent.
        TearDown();
        SetUp();
        const Outcome outcome = Play(c.script);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST_F(DriverTest, StopsAtTheFirstFailureAndStillFlushesTheStore) {
    const Outcome outcome = Play("set-pref Saved int 7\n"
                                 "expect scene 1\n"
                                 "set-pref After int 1\n");
    EXPECT_EQ(outcome.status, kExitFailedExpect);
    EXPECT_FALSE(game_->engine().prefs().HasKey("After"));

    // The file is opened by a second store while the game is still alive, so the value can be
    // there only if the failing script itself flushed it, not because the game saved on closing.
    engine::Log log;
    log.SetEcho(false);
    engine::PrefStore reopened(log);
    reopened.Open(dir_ / engine::kPrefsFileName);
    EXPECT_EQ(reopened.GetInt("Saved"), 7);
}

TEST_F(DriverTest, WaitRunsFramesUntilTheGameTimeHasPassed) {
    struct Case {
        float timeScale;
        const char* script;
        std::int64_t frames;
    };
    // With the game time frozen, a wait counts frame steps: ceil(0.1 / (1/60)) frames.
    const Case cases[] = {
        {1.0f, "wait 1", 60},   {1.0f, "wait 0.5", 30}, {2.0f, "wait 0.5", 15},
        {0.5f, "wait 0.1", 12}, {0.0f, "wait 0.1", 6},  {1.0f, "wait 0", 0},
        {1.0f, "frames 4", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TearDown();
        SetUp();
        // Booted by hand so that the time scale can be set before the script starts, and so that
        // the boot frame falls before the count is taken. Otherwise `wait 0` could not come out as
        // 0 frames.
        game_->Boot();
        game_->engine().time().SetTimeScale(c.timeScale);
        const std::int64_t before = game_->engine().time().frameCount();
        EXPECT_EQ(Play(c.script).status, kExitFinished);
        EXPECT_EQ(game_->engine().time().frameCount() - before, c.frames);
    }
}

TEST_F(DriverTest, PrintsOneJsonDocumentPerPrint) {
    const Outcome outcome = Play("set-pref F float nan\n"
                                 "set-pref I int -3\n"
                                 "set-pref Small float 0.1\n"
                                 "print prefs\n"
                                 "print scene\n"
                                 "print scene Menu/Canvas/Volume\n"
                                 "print log\n");
    ASSERT_EQ(outcome.status, kExitFinished) << outcome.err;
    std::istringstream stream(outcome.out);
    nlohmann::json prefs, scene, volume, log;
    // Each extraction reads one JSON value and leaves the stream behind it, so four documents come
    // out in the order they were printed. The check below then finds nothing but white space left.
    stream >> prefs >> scene >> volume >> log;
    EXPECT_TRUE((stream >> std::ws).eof());

    // JSON has no number for nan, so it is expected as a string.
    EXPECT_EQ(prefs, nlohmann::json::parse(R"({"F": {"type": "float", "value": "nan"},
        "I": {"type": "int", "value": -3}, "Small": {"type": "float", "value": 0.1}})"));
    // Looks at the raw text, because parsing would hide how the number was written. The float 0.1
    // widened to double would read 0.10000000149011612.
    EXPECT_NE(outcome.out.find("\"value\": 0.1\n"), std::string::npos) << "shortest float text";

    EXPECT_EQ(scene["index"], 0);
    EXPECT_EQ(scene["name"], "Test");
    // Asserted, not just expected, because the lines below index into the roots.
    ASSERT_EQ(scene["roots"].size(), 3u);
    const nlohmann::json& menu = scene["roots"][0];
    EXPECT_EQ(menu["name"], "Menu");
    EXPECT_EQ(menu["tag"], "Menu");
    EXPECT_EQ(menu["components"], nlohmann::json::parse(R"(["Transform"])"));
    const nlohmann::json& canvas = menu["children"][0];
    EXPECT_EQ(canvas["children"][0]["text"], "Clicks: 0");
    EXPECT_EQ(canvas["children"][1]["components"],
              nlohmann::json::parse(R"(["Transform", "Button"])"));
    EXPECT_EQ(canvas["children"][3]["isOn"], false);
    const nlohmann::json& panel = canvas["children"][5];
    EXPECT_EQ(panel["name"], "Hidden Panel");
    EXPECT_EQ(panel["active"], false);
    EXPECT_EQ(panel["activeSelf"], false);
    EXPECT_EQ(panel["children"][0]["active"], false);
    EXPECT_EQ(panel["children"][0]["activeSelf"], true);
    EXPECT_EQ(scene["roots"][1]["components"],
              nlohmann::json::parse(R"(["Transform", "InputProbe"])"));
    EXPECT_EQ(scene["roots"][2]["children"][0]["components"],
              nlohmann::json::parse(R"(["Transform", "BoxCollider", "HitProbe"])"));

    EXPECT_EQ(volume, nlohmann::json::parse(R"({"name": "Volume", "tag": "Untagged", "layer": 0,
        "active": true, "activeSelf": true, "components": ["Transform", "Slider"],
        "value": 0.25, "interactable": true, "children": []})"));

    EXPECT_EQ(log, nlohmann::json::parse(R"([{"level": "info", "text": "probe started"}])"));
}

// A store of tens of thousands of keys is printed and checked in a moment: the print and the
// lookups cost in step with the keys (adding each key to the printed object by a search among
// those before it took some 20 s here, and minutes under the sanitizers).
TEST_F(DriverTest, PrintsAndChecksTensOfThousandsOfKeys) {
    constexpr int kKeys = 40000;
    // Pads the number to five digits, so 42 becomes "K00042" and text order equals number order,
    // which the order check at the end relies on. It holds up to 99999; with six digits the
    // unsigned subtraction would wrap round.
    const auto key = [](int i) {
        std::string name = std::to_string(i);
        return "K" + std::string(5 - name.size(), '0') + name;
    };
    // Even keys are ints and odd ones floats ending in .5, which a float holds exactly at this
    // size, so the values can be compared without a tolerance.
    const auto value = [](int i) {
        return i % 2 == 0 ? std::to_string(i) : std::to_string(i) + ".5";
    };
    std::string script;
    for (int n = 0; n < kKeys; ++n) {
        // 7919 shares no factor with 40000, so the products visit every index exactly once, in a
        // scattered order: 0, 7919, 15838, and after 39595 comes 7514. A new key count must keep
        // this property, or some keys are never set.
        const int i = static_cast<int>((static_cast<long long>(n) * 7919) % kKeys); // not in order
        script += "set-pref " + key(i) + (i % 2 == 0 ? " int " : " float ") + value(i) + "\n";
    }
    script += "print prefs\n";
    for (int i = 0; i < kKeys; ++i) {
        script += "expect pref " + key(i) + " = " + value(i) + "\n";
    }
    const Outcome outcome = Play(script);
    ASSERT_EQ(outcome.status, kExitFinished) << outcome.err;

    const nlohmann::json printed = nlohmann::json::parse(outcome.out);
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(kKeys));
    // The step is odd, so the samples alternate between int and float keys: 0, 997, 1994 and so
    // on.
    for (int i = 0; i < kKeys; i += 997) {
        const nlohmann::json& entry = printed[key(i)];
        EXPECT_EQ(entry["type"], i % 2 == 0 ? "int" : "float");
        EXPECT_EQ(entry["value"], i % 2 == 0 ? static_cast<double>(i) : i + 0.5) << key(i);
    }
    // In key order, as written: every key opens a line of its own two blanks in.
    std::size_t last = 0;
    for (int i = 0; i < kKeys; ++i) {
        // Searches on from the previous key's place, so a key printed too early is not found and
        // fails the test. It also keeps the whole check to about one pass over the text.
        const std::size_t at = outcome.out.find("\n  \"" + key(i) + "\": {", last);
        ASSERT_NE(at, std::string::npos) << key(i) << " missing or out of order";
        last = at;
    }
}

/// A window as the driver sees it: counts frames, keeps what it was asked for, and closes
/// after `openFrames` frames.
class FakeWindow final : public Presenter {
public:
    // The refused call is counted too: with `openFrames` at 3, calls one to three return true and
    // the fourth returns false with `begun` at 4.
    bool BeginFrame() override { return ++begun <= openFrames; }
    void EndFrame() override { ++shown; }
    void PostClick(const engine::Vector2& point) override { clicks.push_back(point); }
    // Notes the file name before deciding, so refused screenshots are listed as well. The reason
    // is filled in either way, but "full.png" is the one name that fails.
    bool Screenshot(const std::string& file, std::string& whyNot) override {
        files.push_back(file);
        whyNot = "the disk is full";
        return file != "full.png";
    }

    // Far more frames than these scripts play, so the window stays open unless a test lowers it.
    int openFrames = 1000;
    int begun = 0;
    int shown = 0;
    std::vector<engine::Vector2> clicks;
    std::vector<std::string> files;
};

TEST_F(DriverTest, InAWindowShowsEveryFrameAndHandsItClicksAndScreenshots) {
    FakeWindow window;
    const ParseResult parsed =
        ParseScript("frames 2\nclick 10 20\nscreenshot \"a b.png\"\nscreenshot full.png\n", "t");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunScript(*game_, parsed.script, out, err, &window), kExitScriptError);
    EXPECT_EQ(err.str(), "t:4: cannot take the screenshot full.png: the disk is full\n");
    EXPECT_EQ(window.shown, 4) << "the boot frame, two frames, the click's frame";
    // One fewer than the frames shown, because the boot frame is ended without a `BeginFrame`
    // call. The two screenshots add no frame of their own.
    EXPECT_EQ(window.begun, 3);
    EXPECT_EQ(window.clicks, (std::vector<engine::Vector2>{{10.0f, 20.0f}}));
    EXPECT_EQ(window.files, (std::vector<std::string>{"a b.png", "full.png"}));
}

TEST_F(DriverTest, AWindowClosedMidScriptEndsInOrderWithTheStoreFlushed) {
    FakeWindow window;
    window.openFrames = 3;
    const ParseResult parsed =
        ParseScript("set-pref Saved int 7\nframes 10\nset-pref After int 1\n", "t");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunScript(*game_, parsed.script, out, err, &window), kExitWindow);
    EXPECT_EQ(err.str(), "t:2: the window was closed; the script stops here\n");

    engine::Log log;
    log.SetEcho(false);
    engine::PrefStore reopened(log);
    reopened.Open(dir_ / engine::kPrefsFileName);
    EXPECT_EQ(reopened.GetInt("Saved"), 7);
    EXPECT_FALSE(reopened.HasKey("After"));
}

TEST_F(DriverTest, HeadlessClicksHitTestTheSceneAndScreenshotsAreRefused) {
    // The test scene's widgets have no rects: each fills the screen, and the last drawn, Leave,
    // is on top.
    EXPECT_EQ(Play("click 5 5\nframes 1\nexpect scene Other").status, kExitFinished);
    TearDown();
    SetUp();
    const Outcome outcome = Play("screenshot shot.png");
    EXPECT_EQ(outcome.status, kExitScriptError);
    EXPECT_EQ(outcome.err, "t.tour:1: screenshot needs the window (this run is headless)\n");
}

TEST_F(DriverTest, HeadlessPhotosAreRefusedInOneLineAndTheScriptGoesOn) {
    Outcome outcome = Play("photo");
    EXPECT_EQ(outcome.status, kExitScriptError);
    EXPECT_EQ(outcome.err, "t.tour:1: cannot take a photo: this scene has no photo shutter\n");

    // Added to the running game between two scripts. The second `Play` goes on in the same scene,
    // so it finds the shutter that the first one lacked.
    game_->engine().CreateObject("Shutter")->AddComponent<game::PhotoShutter>();
    outcome = Play("photo\nkey p\nexpect log \"Photo: photos need the window\"\nframes 1\n");
    EXPECT_EQ(outcome.status, kExitFinished) << outcome.err;
    // Counted over the whole log, since `expect log` is content with one match and would miss a
    // refusal written twice. The first script's error has other words and goes to the error
    // stream, so it does not count.
    int refusals = 0;
    for (const auto& line : game_->engine().log().Entries()) {
        refusals += line.text.find("photos need the window") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refusals, 2) << "one line for the command, one for the key";
}

TEST_F(DriverTest, DrivesPlacesAndChecksPositions) {
    // Sign at (3, 4, 0) is exactly 5 m from the origin and exactly 0.5 m from (3, 4.5, 0), so both
    // checks show that a distance equal to the limit passes. The second placing of the car names
    // no heading, and the 90 degrees of the first must survive it.
    const Outcome outcome = Play(R"(load Road
wait 1
autopilot on
wait 10
autopilot on                      # already on: stays on
autopilot off
place Sign 3 4 0
expect near Sign 0 0 0 5
expect near Sign 3 4.5 0 0.5
autopilot on
wait 2
place Car 0 0 -100 90             # moving: stops where it is put
frames 1
expect near Car 0 0 -100 0.1
autopilot off
place Car 10 0 -100
frames 60
expect near Car 10 0 -100 0.1
)");
    EXPECT_EQ(outcome.status, kExitFinished) << outcome.err;
    engine::GameObject* car = game_->engine().FindByPath("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1.0f) << "the heading stays";
    auto* pilot = car->GetComponent<kit::traffic::Autopilot>();
    ASSERT_NE(pilot, nullptr);
    // Switching off leaves the component on the car and disables it, so the pilot is looked up
    // first and then asked for its state.
    EXPECT_FALSE(pilot->enabled());
    EXPECT_LT(car->GetComponent<engine::Rigidbody>()->velocity().Magnitude(), 0.1f);
}

TEST_F(DriverTest, TheAutopilotFollowsTheRing) {
    ASSERT_EQ(Play("load Road\nautopilot on\nwait 20\n").status, kExitFinished);
    engine::GameObject* car = game_->engine().FindByPath("Car");
    ASSERT_NE(car, nullptr);
    const engine::Vector3 position = car->transform().position();
    // The car starts at this radius, so the distance alone would also pass for one that never
    // moved. The speed check below shows that it is really driving round.
    EXPECT_NEAR(std::hypot(position.x, position.z), kRingRadius, 1.0f);
    EXPECT_GT(car->GetComponent<engine::Rigidbody>()->velocity().Magnitude(), 8.0f);
}

// Two runs of the same script with the same seed, each in a fresh store, drive the same to the
// bit: the player's car and every traffic car end where the other run's did. Another seed
// places the traffic elsewhere.
TEST_F(DriverTest, TheSameSeedPlaysTheSameRun) {
    const auto run = [this](std::uint64_t seed, int index) {
        // The folder differs even when the seed is the same, so the second run cannot read keys
        // saved by the first. It lies inside the fixture's folder and is removed with it.
        const std::filesystem::path dir = dir_ / ("run" + std::to_string(index));
        Game game(
            {.dataDir = dir, .echoLog = false, .seed = seed, .registerScenes = RegisterTestScenes});
        const ParseResult parsed = ParseScript("load Road\n"
                                               "autopilot on\n"
                                               "wait 8\n"
                                               "autopilot off\n"
                                               "key up\n"
                                               "wait 2\n"
                                               "print prefs\n",
                                               "t.tour");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunScript(game, parsed.script, out, err), kExitFinished) << err.str();
        std::vector<std::uint32_t> bits;
        for (engine::GameObject* object : game.engine().AllObjects()) {
            if (object->name() == "Car" || object->name() == "TrafficCar") {
                const engine::Vector3 p = object->transform().position();
                for (const float v : {p.x, p.y, p.z}) {
                    // Compares bit patterns instead of float values, which would take 0 and -0 as
                    // equal and so miss a difference between two runs.
                    bits.push_back(std::bit_cast<std::uint32_t>(v));
                }
            }
        }
        return std::make_pair(bits, out.str());
    };
    const auto first = run(7, 1);
    const auto second = run(7, 2);
    // Checked before the comparison, because two runs that found no cars at all would also be
    // equal.
    ASSERT_EQ(first.first.size(), 4u * 3u) << "the car and three traffic cars";
    EXPECT_EQ(first, second);
    const auto other = run(8, 3);
    // Only the positions are compared here, as another seed need not change the printed
    // preferences.
    EXPECT_NE(first.first, other.first);
}

template <class T>
struct Outer {
    // A type nested in a template, so that its full name has "::" both inside and after the angle
    // brackets.
    struct Inner {};
};

TEST(ShortTypeName, DropsNamespacesAndEnclosingNames) {
    EXPECT_EQ(ShortTypeName(typeid(engine::Slider)), "Slider");
    EXPECT_EQ(ShortTypeName(typeid(InputProbe)), "InputProbe");
    EXPECT_EQ(ShortTypeName(typeid(Outer<engine::Text>::Inner)), "Inner");
    // The last "::" of this name is inside the brackets, so cutting the text there would leave
    // "Text>". The argument has to be shortened on its own and the outer name kept.
    EXPECT_EQ(ShortTypeName(typeid(Outer<engine::Text>)), "Outer<Text>");
}

} // namespace
} // namespace app
