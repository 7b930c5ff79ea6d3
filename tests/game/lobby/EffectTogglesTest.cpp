/*
 * Checks that five graphics switches, their stored values and the engine's effects stay in step.
 * On the first frame the component reads the store, or takes defaults, and sets both the effects
 * and the switches. Later a flip of any switch calls one shared handler, which writes the five
 * keys and applies the result. The tests compare five-element arrays, so the order of keys, fields
 * and results must agree.
 */
#include "game/lobby/EffectToggles.h"

#include "engine/render/QualitySettings.h"
#include "engine/ui/Toggle.h"
#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace game::test {
namespace {

using Effects = engine::QualitySettings::Effects;

// The page's switches in key order: "Bloom", "colorGrading", "Shaft", "ShowFPS", "vSync".
constexpr std::array<const char*, 5> kKeys{"Bloom", "colorGrading", "Shaft", "ShowFPS", "vSync"};

class EffectTogglesTest : public LobbyTest {
protected:
    // Stored values must be set before the first frame that follows this, because the component
    // reads them when it starts.
    void Build() {
        effects = engine.CreateObject("Graphics")->AddComponent<EffectToggles>();
        engine::Ref<engine::Toggle>* fields[] = {&effects->Bloom, &effects->colorGrading,
                                                 &effects->Shaft, &effects->ShowFPS,
                                                 &effects->vSync};
        // Index i ties a key name, a toggle and a component field together; a new switch has to be
        // put at the same place in each list, and in Applied.
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            toggles[i] = engine.CreateObject(kKeys[i])->AddComponent<engine::Toggle>();
            // The handler is not told which switch moved, so it has to read them all.
            toggles[i]->onValueChanged.AddListener([this](bool) { effects->EffectChanged(); });
            *fields[i] = toggles[i];
        }
    }

    std::array<bool, 5> Applied() {
        const Effects& e = engine.quality().effects();
        return {e.bloom, e.colorGrading, e.lightShafts, e.frameCounter, e.verticalSync};
    }

    std::array<bool, 5> Switches() const {
        std::array<bool, 5> on{};
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            on[i] = toggles[i]->isOn();
        }
        return on;
    }

    EffectToggles* effects = nullptr;
    std::array<engine::Toggle*, 5> toggles{};
};

TEST_F(EffectTogglesTest, FirstStartShowsTheDefaultsAndStoresNothing) {
    // These are the exact opposites of the defaults, so a match below proves that the component
    // applied them.
    engine.quality().SetEffects({false, false, false, true, true});
    Build();
    engine.RunFrame();
    const std::array<bool, 5> defaults{true, true, true, false, false};
    EXPECT_EQ(Applied(), defaults);
    EXPECT_EQ(Switches(), defaults);
    // The listeners are attached before the start, so a start that stored values while setting the
    // switches would be caught here.
    for (const char* key : kKeys) {
        EXPECT_FALSE(engine.prefs().HasKey(key)) << key;
    }
}

TEST_F(EffectTogglesTest, StoredValuesAreAppliedAndOnlyThreeMeansOn) {
    // 1 is the store's usual yes elsewhere, but these keys say yes with 3 only.
    const std::array<int, 5> stored{0, 3, 1, 3, 0};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        engine.prefs().SetInt(kKeys[i], stored[i]);
    }
    Build();
    engine.RunFrame();
    const std::array<bool, 5> expected{false, true, false, true, false};
    EXPECT_EQ(Applied(), expected);
    EXPECT_EQ(Switches(), expected);
}

TEST_F(EffectTogglesTest, FlippingASwitchStoresThreeOrZeroAndAppliesIt) {
    OpenStore();
    Build();
    engine.RunFrame();
    // Both flips are queued and run within the next frame, after the component has started with
    // its defaults.
    engine.QueueInput([this] { toggles[0]->SetIsOn(false); });
    engine.QueueInput([this] { toggles[4]->SetIsOn(true); });
    engine.RunFrame();
    EXPECT_EQ(Int("Bloom"), 0);
    EXPECT_EQ(Int("vSync"), 3);
    EXPECT_EQ(Int("Shaft"), 3); // every switch is written with the one that changed
    EXPECT_FALSE(engine.quality().effects().bloom);
    EXPECT_TRUE(engine.quality().effects().verticalSync);
    EXPECT_FALSE(engine.prefs().HasPendingChanges()); // flushed at once
}

} // namespace
} // namespace game::test
