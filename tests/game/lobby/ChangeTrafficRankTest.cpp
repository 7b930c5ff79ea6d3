/*
 * Checks the ranked menu by moving its sliders and calling the handlers directly, since nothing is
 * wired to the sliders here. A handler reads its own slider and writes its own label, but both
 * handlers write one shared amount, so the later call decides it. The start buttons ask for a
 * scene, and the load is seen after the next frame has run.
 */
#include "game/lobby/ChangeTrafficRank.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace game::test {
namespace {

/// The ranked menu as the lobby wires it: two sliders (0 to 50, any value, so truncation shows)
/// with their labels and the two panels. The traffic amount is process-wide, so each test gets
/// it back as it found it.
class ChangeTrafficRankTest : public LobbyTest {
protected:
    ChangeTrafficRankTest() {
        menu = engine.CreateObject("Menu")->AddComponent<ChangeTrafficRank>();
        menu->SliderForTraffic = NewSlider("Summer");
        menu->SliderForTrafficWinter = NewSlider("Winter");
        menu->trafficCount = NewLabel("SummerCount");
        menu->trafficCountWinter = NewLabel("WinterCount");
        menu->Panell = engine.CreateObject("Panell");
        menu->Panell->SetActive(false);
        menu->PanellScrit = engine.CreateObject("PanellScrit");
        // The scenes the buttons lead to must be registered before a load; their builders are
        // empty because the tests look at the active index alone.
        for (int scene : {0, ChangeTrafficRank::kSummerScene, ChangeTrafficRank::kWinterScene}) {
            engine.scenes().Register(scene, "Scene" + std::to_string(scene),
                                     [](engine::Engine&) {});
        }
    }
    engine::Slider* NewSlider(const std::string& name) {
        auto* slider = engine.CreateObject(name)->AddComponent<engine::Slider>();
        // The range reaches below zero so that the -3.7 case gets to the handler as it is instead
        // of being clamped to 0.
        slider->SetMinValue(-10.0f);
        slider->SetMaxValue(50.0f);
        return slider;
    }
    engine::Text* NewLabel(const std::string& name) {
        auto* label = engine.CreateObject(name)->AddComponent<engine::Text>();
        label->SetText("scene text");
        return label;
    }

    ChangeTrafficRank* menu = nullptr;
};

TEST_F(ChangeTrafficRankTest, SliderValueIsTruncatedTowardZeroIntoLabelAndAmount) {
    struct Case {
        float value;
        std::int32_t amount;
        const char* text;
    };
    // 12.99 tells truncation from rounding, which would give 13, and -3.7 tells truncation toward
    // zero (-3) from rounding down (-4).
    for (const Case& c : {Case{30.0f, 30, "30"}, Case{12.99f, 12, "12"}, Case{0.0f, 0, "0"},
                          Case{-3.7f, -3, "-3"}}) {
        menu->SliderForTraffic->SetValue(c.value);
        menu->ChangeTrafficCount();
        EXPECT_EQ(ChangeTrafficRank::AmountTraffic(engine), c.amount) << c.value;
        EXPECT_EQ(menu->trafficCount->text(), c.text) << c.value;
    }
    // The winter label still has its starting text, so the summer handler wrote to its own label
    // alone.
    EXPECT_EQ(menu->trafficCountWinter->text(), "scene text");
}

TEST_F(ChangeTrafficRankTest, TheSliderMovedLastDecidesForBothRuns) {
    menu->SliderForTraffic->SetValue(30.0f);
    menu->ChangeTrafficCount();
    menu->SliderForTrafficWinter->SetValue(12.0f);
    menu->ChangeTrafficCountWinter();
    EXPECT_EQ(ChangeTrafficRank::AmountTraffic(engine), 12);
    EXPECT_EQ(menu->trafficCount->text(), "30");
    EXPECT_EQ(menu->trafficCountWinter->text(), "12");

    // The amount outlives the scene change; the start buttons check nothing.
    menu->GoPlayRanked();
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().activeSceneIndex(), ChangeTrafficRank::kSummerScene);
    EXPECT_EQ(ChangeTrafficRank::AmountTraffic(engine), 12);
}

TEST_F(ChangeTrafficRankTest, TheWinterStartButtonLoadsTheWinterRun) {
    menu->GoPlayRankedWinter();
    engine.RunFrame();
    EXPECT_EQ(engine.scenes().activeSceneIndex(), ChangeTrafficRank::kWinterScene);
}

TEST_F(ChangeTrafficRankTest, OpeningTheMenuSwapsThePanels) {
    menu->OpenRankMenu();
    EXPECT_TRUE(menu->Panell->activeSelf());
    EXPECT_FALSE(menu->PanellScrit->activeSelf());
}

TEST_F(ChangeTrafficRankTest, AMissingLabelStopsBeforeTheAmountChanges) {
    // 7 differs from the slider's 20, so a write made before the failure would show.
    ChangeTrafficRank::AmountTraffic(engine) = 7;
    menu->trafficCountWinter = nullptr;
    menu->SliderForTrafficWinter->SetValue(20.0f);
    // Guard keeps the handler's failure from ending the test and logs it under the given name,
    // which the last check looks for.
    engine.Guard("slider", [&] { menu->ChangeTrafficCountWinter(); });
    EXPECT_EQ(ChangeTrafficRank::AmountTraffic(engine), 7);
    EXPECT_TRUE(LoggedError("slider"));
}

} // namespace
} // namespace game::test
