#include "game/lobby/QualitySettingsManager.h"

#include "engine/render/QualitySettings.h"
#include "game/effects/WheelSkid.h"
#include "game/lobby/LobbyFixture.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using Qsm = QualitySettingsManager;

TEST(WheelSkidSwitches, StartWithFullEffects) {
    engine::Engine engine({.echoLog = false});
    // Scenes without a settings screen (and every run before the first lobby) rely on these.
    EXPECT_EQ(WheelSkid::s_density(engine), 1.0f);
    EXPECT_TRUE(WheelSkid::s_skidmarks(engine));
}

struct QualityCase {
    int index;
    int level; // expected engine level, starting from level 1
    float density;
    bool skidmarks;
};

class ChangeQualityTest : public LobbyTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(ChangeQualityTest, SetsLevelSwitchesAndStoresFlushed) {
    const QualityCase c = GetParam();
    OpenStore();
    engine.quality().SetLevel(1);
    WheelSkid::s_density(engine) = 0.5f;
    WheelSkid::s_skidmarks(engine) = !c.skidmarks;
    engine.prefs().SetInt("Unrelated", 7); // pending until something flushes

    Qsm::ChangeQuality(engine, c.index);

    EXPECT_EQ(engine.quality().level(), c.level);
    EXPECT_EQ(WheelSkid::s_density(engine), c.density);
    EXPECT_EQ(WheelSkid::s_skidmarks(engine), c.skidmarks);
    EXPECT_EQ(Int("QualityMY"), c.index);
    EXPECT_FALSE(engine.prefs().HasPendingChanges());
    // A level the engine does not have is refused and said so, without stopping the step.
    const bool refused = c.index < 0 || c.index > 3;
    EXPECT_EQ(engine.log().Contains("is not one of the engine's levels", engine::LogLevel::Warning),
              refused);
}

INSTANTIATE_TEST_SUITE_P(
    QualityTable, ChangeQualityTest,
    ::testing::Values(QualityCase{0, 0, 0.0f, false}, QualityCase{1, 1, 0.3f, true},
                      QualityCase{2, 2, 0.7f, true}, QualityCase{3, 3, 1.0f, true},
                      // Stored data from outside: level kept, full effects.
                      QualityCase{99, 1, 1.0f, true}, QualityCase{-1, 1, 1.0f, true}));

class ChangeAntiAliasingTest : public LobbyTest,
                               public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ChangeAntiAliasingTest, SetsSamplesAndStoresFlushed) {
    const auto [index, samples] = GetParam();
    OpenStore();
    engine.prefs().SetInt("Unrelated", 7);

    Qsm::ChangeAntiAliasing(engine, index);

    EXPECT_EQ(engine.quality().antiAliasing(), samples);
    EXPECT_EQ(Int("MsaaMY"), index);
    EXPECT_FALSE(engine.prefs().HasPendingChanges());
}

INSTANTIATE_TEST_SUITE_P(AntiAliasingTable, ChangeAntiAliasingTest,
                         ::testing::Values(std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 4},
                                           std::pair{3, 8}, std::pair{7, 8}, std::pair{-1, 8}));

TEST_F(LobbyTest, AntiAliasingLogsTheRenderSettingsItChanges) {
    engine.quality().SetLevel(2);
    Qsm::ChangeAntiAliasing(engine, 0);
    // A driver that offers four samples at most draws 8x with four.
    engine.quality().SetAntiAliasingInUse(1);
    Qsm::ChangeAntiAliasing(engine, 3);
    engine.quality().SetAntiAliasingInUse(4);
    Qsm::ChangeAntiAliasing(engine, 2);
    // Each line shows the settings as they were before the change: what was asked for, and
    // what the scene was drawn with.
    EXPECT_TRUE(engine.log().Contains(
        "Render pipeline: quality level 2, MSAA 4x asked, nothing drawn yet"));
    EXPECT_TRUE(
        engine.log().Contains("Render pipeline: quality level 2, MSAA 1x asked, 1x in use"));
    EXPECT_TRUE(
        engine.log().Contains("Render pipeline: quality level 2, MSAA 8x asked, 4x in use"));
}

TEST_F(LobbyTest, QualityChangesKeepTheSampleCount) {
    Qsm::ChangeAntiAliasing(engine, 3);
    for (int index : {0, 1, 2, 3}) {
        Qsm::ChangeQuality(engine, index);
        EXPECT_EQ(engine.quality().antiAliasing(), 8) << "quality " << index;
    }
}

} // namespace
} // namespace game::test
