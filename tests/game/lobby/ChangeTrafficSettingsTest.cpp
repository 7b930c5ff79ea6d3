/*
 * Follows the traffic amount from the store through the slider to the vehicle count, and back to
 * the store when the settings are applied. Opening the scene passes a stored amount through the
 * slider's limits and gives the result to the traffic. Moving the slider changes the label alone;
 * applying stores the amount and reloads the scene, and the rebuilt scene picks it up. The fixture
 * therefore registers a builder that can run several times in one test.
 */
#include "game/lobby/ChangeTrafficSettings.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/lobby/LobbyFixture.h"
#include "kit/traffic/TrafficSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace game::test {
namespace {

/// A driving scene (build index 1) with its traffic and the free-ride slider, wired as the
/// scene wires them: whole numbers from 0 to `maxTraffic`, opening at 30 (or the limit), the
/// label showing it.
class ChangeTrafficSettingsTest : public LobbyTest {
protected:
    ChangeTrafficSettingsTest() {
        engine.scenes().Register(1, "FreeRide", [this](engine::Engine& e) { Build(e); });
    }

    // Runs on each load of scene 1 and points the members at the new objects, so after a reload
    // the tests read the second scene and not the first.
    void Build(engine::Engine& e) {
        ++builds;
        traffic = e.CreateObject("Traffic")->AddComponent<kit::traffic::TrafficSystem>();
        engine::GameObject* panel = e.CreateObject("TrafficPanel");
        slider = e.CreateObject("Slider", &panel->transform())->AddComponent<engine::Slider>();
        // The limit is set before the value, so the opening 30 is held to it: with a limit of 20
        // the slider opens at 20, and the label text below is taken from that result.
        slider->SetMaxValue(maxTraffic);
        slider->SetWholeNumbers(true);
        slider->SetValueWithoutNotify(30.0f);
        label = e.CreateObject("Count", &panel->transform())->AddComponent<engine::Text>();
        // The scene label shows what the slider opens on (30, or its lower limit).
        label->SetText(std::to_string(static_cast<int>(slider->value())));
        settings = panel->AddComponent<ChangeTrafficSettings>();
        settings->SliderForTraffic = slider;
        settings->trafficCount = label;
        settings->TrafficComp = traffic;
        // The listener goes through a Ref to the settings rather than a raw pointer, and is added
        // after the slider has its opening value.
        slider->onValueChanged.AddListener(engine::Ref<engine::Object>(settings),
                                           [handle = engine::Ref<ChangeTrafficSettings>(settings)](
                                               float) { handle->ChangeTrafficCount(); });
    }

    /// Opens the scene on a store holding `stored` (absent when unset).
    void Open(std::optional<std::int32_t> stored) {
        if (stored) {
            engine.prefs().SetInt("trafficCount", *stored);
        }
        // The load is carried out by the next frame, so the amount must be in the store before
        // this point.
        engine.scenes().LoadScene(1);
        engine.RunFrame();
    }

    float maxTraffic = 100.0f;
    int builds = 0;
    kit::traffic::TrafficSystem* traffic = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* label = nullptr;
    ChangeTrafficSettings* settings = nullptr;
};

TEST_F(ChangeTrafficSettingsTest, TheStoredAmountGoesThroughTheSliderToTheTraffic) {
    struct Case {
        std::optional<std::int32_t> stored;
        float max;
        int vehicles;
    };
    // The store keeps what a case stored, so the cases without a stored amount come first.
    for (const Case& c : {Case{std::nullopt, 100.0f, 30}, Case{std::nullopt, 20.0f, 20},
                          Case{45, 100.0f, 45}, Case{100000, 100.0f, 100}, Case{-3, 100.0f, 0}}) {
        maxTraffic = c.max;
        Open(c.stored);
        EXPECT_EQ(traffic->vehicleCount(), c.vehicles) << c.stored.value_or(-100);
        EXPECT_EQ(label->text(), std::to_string(c.vehicles)) << c.stored.value_or(-100);
        // The store keeps the raw amount even where the slider limited it: 100000 stays stored
        // while 100 vehicles drive. The fallback -1 stands for an absent key.
        EXPECT_EQ(engine.prefs().GetInt("trafficCount", -1), c.stored.value_or(-1))
            << "creation stores nothing";
    }
}

TEST_F(ChangeTrafficSettingsTest, TheLabelFollowsTheSliderWithoutTouchingTheTraffic) {
    Open(std::nullopt);
    slider->SetValue(57.0f);
    EXPECT_EQ(label->text(), "57");
    EXPECT_EQ(traffic->vehicleCount(), 30);
    EXPECT_FALSE(engine.prefs().HasKey("trafficCount"));
}

TEST_F(ChangeTrafficSettingsTest, ApplyStoresTheAmountAndReloadsTheSceneWithIt) {
    Open(std::nullopt);
    slider->SetValue(12.0f);
    settings->ApplyTrafficSettings();
    // The amount is already stored before the frame that reloads the scene; the other order would
    // rebuild the scene with the old amount.
    EXPECT_EQ(Int("trafficCount"), 12);
    engine.RunFrame();
    // One build comes from Open and one from the reload.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
    EXPECT_EQ(traffic->vehicleCount(), 12);
    EXPECT_EQ(slider->value(), 12.0f);
}

TEST_F(ChangeTrafficSettingsTest, ASliderThatTakesAnyValueIsTruncated) {
    Open(std::nullopt);
    // With whole numbers off the slider holds 7.9, so the cut to 7 is made by the settings code,
    // in the label and in the store alike.
    slider->SetWholeNumbers(false);
    slider->SetValue(7.9f);
    EXPECT_EQ(label->text(), "7");
    settings->ApplyTrafficSettings();
    EXPECT_EQ(Int("trafficCount"), 7);
}

} // namespace
} // namespace game::test
