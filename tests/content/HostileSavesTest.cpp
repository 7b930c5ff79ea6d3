// A saved game edited by hand, or left by a newer or broken build, holds values no widget would
// ever write: every scene must still load and play on them, reporting what it refuses, without
// touching memory it does not own (the sanitizer build runs this too).

#include "LobbyPlayFixture.h"

#include "engine/store/PrefStore.h"
#include "game/state/SavedKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace content::test {
namespace {

namespace keys = game::state;

struct HostileValues {
    const char* name;
    std::int32_t integer;
    float real;
};

class HostileSaves : public LobbyPlay, public ::testing::WithParamInterface<HostileValues> {
protected:
    /// Every fixed key, and the per-car keys of the chosen car and of car 0, set to the case's
    /// values: a car index out of range, wheels of no size, paint beyond any colour.
    void Poison(engine::PrefStore& prefs) const {
        const std::int32_t i = GetParam().integer;
        const float f = GetParam().real;
        for (const keys::IntKey& key :
             {keys::Coins,           keys::CarID,        keys::FirstRun,    keys::Tuning,
              keys::CanShowAds,      keys::LoadingFlag1, keys::Language,    keys::ControllType,
              keys::GasType,         keys::QualityMY,    keys::MsaaMY,      keys::AmbientSound,
              keys::TrafficCount,    keys::FType,        keys::Speedometer, keys::Tahometer,
              keys::CurrentELO,      keys::CurrentRank,  keys::LevelID,     keys::SuccessLevels,
              keys::TotalCollisions, keys::TotalFailed,  keys::LevelXP,     keys::TotalPassed,
              keys::LevelNum,        keys::PassedLevels}) {
            prefs.SetInt(key.name, i);
        }
        prefs.SetFloat(keys::AudioSlider.name, f);
        for (const std::int32_t car : {0, i}) {
            prefs.SetInt(keys::CarOwned(car).name, i);
            prefs.SetInt(keys::CarColor(car).name, i);
            for (std::int32_t slot = 0; slot < 12; ++slot) {
                prefs.SetInt(keys::TunedItem(slot, car).name, i);
            }
            for (const keys::Fit fit : {keys::Fit::Size, keys::Fit::Width, keys::Fit::Height,
                                        keys::Fit::Departure, keys::Fit::Collapse}) {
                prefs.SetFloat(keys::WheelFitment(fit, keys::Axle::Front, car).name, f);
                prefs.SetFloat(keys::WheelFitment(fit, keys::Axle::Rear, car).name, f);
            }
            for (const keys::PaintPart part : {keys::PaintPart::Color, keys::PaintPart::Diski}) {
                prefs.SetFloat(keys::CarPaint(car, part, keys::Rgb::R).name, f);
            }
            prefs.SetFloat(keys::CameraFov(car).name, f);
            prefs.SetFloat(keys::CameraHeight(car).name, f);
        }
    }
};

TEST_P(HostileSaves, EverySceneLoadsAndPlays) {
    Poison(Launch().engine().prefs());
    Play("frames 30\n"
         "load 1\nframes 60\n"
         "load 2\nframes 30\n"
         "load 3\nframes 60\n"
         "load 4\nframes 60\n"
         "load 0\nframes 30\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSaves,
    ::testing::Values(HostileValues{"Lowest", std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<float>::quiet_NaN()},
                      HostileValues{"Highest", std::numeric_limits<std::int32_t>::max(),
                                    -std::numeric_limits<float>::infinity()},
                      HostileValues{"MinusOne", -1, 1e30f}),
    [](const ::testing::TestParamInfo<HostileValues>& param) { return param.param.name; });

} // namespace
} // namespace content::test
