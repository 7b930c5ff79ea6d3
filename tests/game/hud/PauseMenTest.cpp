/*
 * Drives the pause menu inside a running engine with a small driving scene, and checks what it
 * shows, what it stores, and whether time and sound go on. A test loads the scene through Enter,
 * calls the menu's methods directly, then reads back object visibility, preferences, the time
 * scale and the audio listener. Preferences belong to the engine and outlast a scene load, so they
 * can be set before Enter or looked at again after a reload. Loads take effect in the next frame
 * rather than in the call, so the frames run between an action and its check matter.
 */
#include "game/hud/PauseMen.h"

#include "engine/audio/AudioListener.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"
#include "kit/vehicle/OnScreenControls.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace game::test {
namespace {

/// A driving scene ("FreeRide") holding a pause menu with every reference set, as the scene
/// builds it: overlay and loading hidden, interface and gauges shown, every highlight shown
/// (so a test sees which ones the menu hides), and a listener. "Garage" is the lobby.
class PauseMenTest : public ::testing::Test {
protected:
    // Each scene is registered as a callback that counts its builds. The counts let a test tell a
    // real reload from a scene that merely stayed active.
    PauseMenTest() {
        engine.scenes().Register(0, "Garage", [this](engine::Engine&) { ++garageBuilds; });
        engine.scenes().Register(1, "FreeRide", [this](engine::Engine& e) { Build(e); });
    }

    void Build(engine::Engine& e) {
        ++levelBuilds;
        const auto make = [&e](const std::string& name, bool active) {
            engine::GameObject* object = e.CreateObject(name);
            object->SetActive(active);
            return object;
        };
        // The scene needs a listener of its own, otherwise Listening would be false from the start
        // and muting could not be seen.
        e.CreateObject("Camera")->AddComponent<engine::AudioListener>();
        auto* menu = e.CreateObject("Pause")->AddComponent<PauseMen>();
        for (int i = 0; i < 3; ++i) {
            menu->zelsForControll.emplace_back(make("Scheme" + std::to_string(i), true));
        }
        for (int i = 0; i < 2; ++i) {
            menu->zelsForPhysics.emplace_back(make("Preset" + std::to_string(i), true));
        }
        for (int i = 0; i < 3; ++i) {
            menu->buttons.emplace_back(make("Button" + std::to_string(i), true));
        }
        // The two gas pairs move together: type 0 leaves GasDefault and Gas0 shown, type 1 leaves
        // GasAnalog and Gas1.
        menu->GasDefault = make("GasDefault", true);
        menu->GasAnalog = make("GasAnalog", true);
        menu->zelForGas0 = make("Gas0", true);
        menu->zelForGas1 = make("Gas1", true);
        menu->PauseMenu = make("Overlay", false);
        menu->loading = make("Loading", false);
        menu->voidButton = make("Void", false);
        menu->speedometer = make("Speedometer", true);
        menu->tahometer = make("Tahometer", true);
    }

    /// Loads the driving scene and runs its first frame (the start routine's first part).
    PauseMen& Enter() {
        // LoadScene only asks for the load. The first frame builds the scene and the second lets
        // the menu's start routine read the stored options.
        engine.scenes().LoadScene("FreeRide");
        engine.RunFrame();
        engine.RunFrame();
        return *engine.FindObjectOfType<PauseMen>(true);
    }

    /// Runs frames until the warm-up is over.
    void WarmUp(const PauseMen& menu) {
        // The limit of 400 frames ends the loop if the menu never starts. The assertion below then
        // fails, but it returns only from this helper, so the calling test still goes on.
        for (int i = 0; i < 400 && !menu.started(); ++i) {
            engine.RunFrame();
        }
        ASSERT_TRUE(menu.started());
    }

    // Reads the object's own active flag, not that of its parents. A name that is not found counts
    // as hidden, so an expectation of false does not prove that the object exists.
    bool Shown(const char* name) const {
        const engine::GameObject* object = engine.FindByPath(name);
        return object != nullptr && object->activeSelf();
    }
    bool Listening() const { return engine::AudioListener::AnyListening(engine); }
    // A missing key reads as -1, which keeps it apart from a stored 0.
    int Key(const char* key) { return engine.prefs().GetInt(key, -1); }

    engine::Engine engine{{.echoLog = false}};
    int levelBuilds = 0;
    int garageBuilds = 0;
};

// With empty preferences the menu falls back to option 0 in all three groups and writes those
// zeros out. The speedometer's key is different: it stays absent until the gauge is toggled.
TEST_F(PauseMenTest, FirstRunShowsDefaultsAndWritesTheOptionsBack) {
    Enter();
    for (const char* key : {"ControllType", "FType", "GasType"}) {
        EXPECT_TRUE(engine.prefs().HasKey(key)) << key;
        EXPECT_EQ(Key(key), 0) << key;
    }
    EXPECT_TRUE(Shown("Scheme0"));
    EXPECT_FALSE(Shown("Scheme1"));
    EXPECT_FALSE(Shown("Scheme2"));
    EXPECT_TRUE(Shown("Preset0"));
    EXPECT_FALSE(Shown("Preset1"));
    EXPECT_TRUE(Shown("GasDefault"));
    EXPECT_FALSE(Shown("GasAnalog"));
    EXPECT_TRUE(Shown("Gas0"));
    EXPECT_FALSE(Shown("Gas1"));
    EXPECT_TRUE(Shown("Speedometer"));
    EXPECT_TRUE(Shown("Tahometer"));
    EXPECT_FALSE(engine.prefs().HasKey("speedometer"));
    // No car in this scene: the options are stored all the same, without complaint.
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

TEST_F(PauseMenTest, StoredOptionsAreRestoredAtStart) {
    // These must be stored before Enter, because the menu reads them while it starts.
    engine.prefs().SetInt("ControllType", 2);
    engine.prefs().SetInt("FType", 1);
    engine.prefs().SetInt("GasType", 1);
    engine.prefs().SetInt("tahometer", 1);
    engine.time().SetTimeScale(0.0f); // the scene before was left paused
    PauseMen& menu = Enter();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(Shown("Scheme0"));
    EXPECT_TRUE(Shown("Scheme2"));
    EXPECT_FALSE(Shown("Preset0"));
    EXPECT_TRUE(Shown("Preset1"));
    EXPECT_FALSE(Shown("GasDefault"));
    EXPECT_TRUE(Shown("GasAnalog"));
    EXPECT_FALSE(Shown("Gas0"));
    EXPECT_TRUE(Shown("Gas1"));
    EXPECT_EQ(Key("ControllType"), 2);
    EXPECT_EQ(Key("FType"), 1);
    EXPECT_EQ(Key("GasType"), 1);
    EXPECT_TRUE(Shown("Speedometer"));
    EXPECT_FALSE(Shown("Tahometer"));
    EXPECT_EQ(Key("tahometer"), 1);

    // The toggle works from the restored state: the gauge was hidden by the stored 1, so one call
    // shows it and stores 0.
    menu.ScritPokazatPribori(1);
    EXPECT_TRUE(Shown("Tahometer"));
    EXPECT_EQ(Key("tahometer"), 0);
}

TEST_F(PauseMenTest, GaugeTogglesStoreHiddenAsOne) {
    PauseMen& menu = Enter();
    struct Case {
        int id;
        const char* gauge;
        const char* key;
        const char* other;
    };
    // The last column names the gauge that must not change, which catches an id that reaches the
    // wrong one.
    for (const Case& c : {Case{0, "Speedometer", "speedometer", "Tahometer"},
                          Case{1, "Tahometer", "tahometer", "Speedometer"}}) {
        SCOPED_TRACE(c.gauge);
        menu.ScritPokazatPribori(c.id);
        EXPECT_FALSE(Shown(c.gauge));
        EXPECT_EQ(Key(c.key), 1);
        EXPECT_TRUE(Shown(c.other));
        menu.ScritPokazatPribori(c.id);
        EXPECT_TRUE(Shown(c.gauge));
        EXPECT_EQ(Key(c.key), 0);
    }
    // Id 2 belongs to neither gauge, so both stay as they were.
    menu.ScritPokazatPribori(2);
    EXPECT_TRUE(Shown("Speedometer"));
    EXPECT_TRUE(Shown("Tahometer"));
}

TEST_F(PauseMenTest, OptionIdsAreStoredAndOnlyKnownOnesMoveTheHighlight) {
    PauseMen& menu = Enter();
    menu.SetControllType(1);
    EXPECT_EQ(Key("ControllType"), 1);
    EXPECT_FALSE(Shown("Scheme0"));
    EXPECT_TRUE(Shown("Scheme1"));
    EXPECT_FALSE(Shown("Scheme2"));

    // Unknown ids are stored as given, but the highlight stays on the last known choice: Scheme1
    // from the call above, Preset0 and GasDefault from the start. The start wrote 0 to FType, so
    // reading -1 below means it was stored, not that the key is missing.
    menu.SetControllType(5);
    menu.SetPhysicsType(-1);
    menu.SetGasType(7);
    EXPECT_EQ(Key("ControllType"), 5);
    EXPECT_EQ(Key("FType"), -1);
    EXPECT_EQ(Key("GasType"), 7);
    EXPECT_TRUE(Shown("Scheme1"));
    EXPECT_FALSE(Shown("Scheme0"));
    EXPECT_TRUE(Shown("Preset0"));
    EXPECT_TRUE(Shown("GasDefault"));
    EXPECT_FALSE(Shown("GasAnalog"));

    // At the next start an unknown scheme leaves the highlights as the scene has them.
    engine.scenes().LoadScene("FreeRide");
    // The rebuilt scene shows all three highlights again, and scheme 5 matches none of them, so
    // the menu hides nothing.
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(Key("ControllType"), 5);
    EXPECT_TRUE(Shown("Scheme0"));
    EXPECT_TRUE(Shown("Scheme1"));
    EXPECT_TRUE(Shown("Scheme2"));
}

TEST_F(PauseMenTest, ASchemePickedWhilePausedDrivesAtOnce) {
    PauseMen& menu = Enter();
    // The scene's on-screen controls, already running with the wheel.
    auto* controls =
        engine.CreateObject("Controls")->AddComponent<kit::vehicle::OnScreenControls>();
    // Each scheme gets a widget named after its index, so Widgets2 is the one for scheme 2, Tilt.
    for (std::size_t i = 0; i < controls->schemeControls.size(); ++i) {
        controls->schemeControls[i] = engine.CreateObject("Widgets" + std::to_string(i));
    }
    // The controls have to be up and on the wheel first, so that the change to Tilt can only come
    // from the menu.
    engine.RunFrame();
    ASSERT_EQ(controls->scheme(), kit::vehicle::ControlScheme::SteeringWheel);

    menu.Pause();
    // No frame runs between this call and the checks, so the switch has to happen inside
    // SetControllType, even while the menu is open.
    menu.SetControllType(2);
    EXPECT_EQ(controls->scheme(), kit::vehicle::ControlScheme::Tilt);
    EXPECT_TRUE(Shown("Widgets2"));
    EXPECT_FALSE(Shown("Widgets0"));
    EXPECT_TRUE(Shown("Scheme2"));

    menu.SetControllType(5);
    EXPECT_EQ(Key("ControllType"), 5);
    EXPECT_EQ(controls->scheme(), kit::vehicle::ControlScheme::Tilt)
        << "an unknown id switches nothing";
    EXPECT_TRUE(Shown("Widgets2"));
}

TEST_F(PauseMenTest, PauseFreezesTimeAndSoundOnlyAfterTheWarmUp) {
    PauseMen& menu = Enter();
    // A pause during the warm-up opens the overlay and hides the first two buttons, but time and
    // sound keep running. Button2 stays, unlike in ScritInterface, which hides all three.
    menu.Pause();
    EXPECT_TRUE(Shown("Overlay"));
    EXPECT_FALSE(Shown("Button0"));
    EXPECT_FALSE(Shown("Button1"));
    EXPECT_TRUE(Shown("Button2"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(Listening());
    // Closes the early pause so that the next one starts from the driving state.
    menu.krestPause();

    WarmUp(menu);
    menu.Pause();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_FALSE(Listening());

    // The cross goes back to driving with the interface.
    menu.krestPause();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(Listening());
    EXPECT_FALSE(Shown("Overlay"));
    EXPECT_TRUE(Shown("Button0"));
    EXPECT_TRUE(Shown("Button1"));

    // Resume precedes a level load: the interface stays hidden, the loading overlay shows.
    menu.Pause();
    menu.Resume();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(Listening());
    EXPECT_FALSE(Shown("Overlay"));
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_FALSE(Shown("Button0"));
    EXPECT_FALSE(Shown("Button1"));
}

TEST_F(PauseMenTest, RetryAndExitLeaveTheNextSceneRunning) {
    PauseMen& menu = Enter();
    WarmUp(menu);
    menu.Pause();
    menu.Retry();
    // This is still the old scene's overlay, since the reload waits for the next frame. The time
    // scale is already back at 1, so the new scene does not begin frozen.
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    engine.RunFrame();
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_EQ(engine.scenes().activeSceneName(), "FreeRide");

    // The reload replaced the menu, so the earlier reference must not be used from here on.
    PauseMen& again = *engine.FindObjectOfType<PauseMen>(true);
    engine.RunFrame();
    WarmUp(again);
    again.Pause();
    again.Exit();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(Listening()); // the listener of the scene being left stays off
    engine.RunFrame();
    EXPECT_EQ(garageBuilds, 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Garage");
}

TEST_F(PauseMenTest, HidingTheInterfaceSwapsInTheVoidButton) {
    PauseMen& menu = Enter();
    // Hiding swaps the three buttons for the void button, and PokazatInterface reverses both
    // halves.
    menu.ScritInterface();
    for (const char* name : {"Button0", "Button1", "Button2"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
    EXPECT_TRUE(Shown("Void"));
    menu.PokazatInterface();
    for (const char* name : {"Button0", "Button1", "Button2"}) {
        EXPECT_TRUE(Shown(name)) << name;
    }
    EXPECT_FALSE(Shown("Void"));

    // With no interface entries the void button is left alone.
    menu.buttons.clear();
    menu.ScritInterface();
    EXPECT_FALSE(Shown("Void"));
}

TEST_F(PauseMenTest, TheLevelChooserSeesAResumablePause) {
    Enter();
    // Looks the menu up by its base type and resumes it through that, so the loading overlay shows
    // that the call reaches PauseMen's own Resume.
    auto* pause = engine.FindObjectOfType<ResumablePause>(true);
    ASSERT_NE(pause, nullptr);
    pause->Resume();
    EXPECT_TRUE(Shown("Loading"));
}

} // namespace
} // namespace game::test
