// The player's car heard through OpenAL Soft's loopback mix while the playtest driver drives it
// in free ride: the engine idles, pitches up under throttle, the tyres screech through a
// handbrake turn, and the pause menu silences it all.

#include "ListeningPlay.h"

#include "engine/audio/RecordedSound.h"
#include "engine/runtime/Engine.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <string>

namespace content::test {
namespace {

class CarSoundPlay : public ListeningPlay {
protected:
    void SetUp() override {
        ListeningPlay::SetUp();
        Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
        Listen("load 1\nwait 1\n");
    }

    // The screech's lowest partial wavers a few hertz either side of 1150 Hz.
    static double Squeal(const engine::test::RecordedSound& sound) {
        double level = 0.0;
        for (double hertz = 1130.0; hertz <= 1170.0; hertz += 2.0) {
            level += sound.LevelAt(hertz);
        }
        return level;
    }

    float Rpm() { return kit::vehicle::VehicleController::Active(engine())->engineRpm(); }
};

TEST_F(CarSoundPlay, TheEngineIdlesQuietlyAndPitchesUpUnderThrottle) {
    const float idleRpm = Rpm();
    const engine::test::RecordedSound idle = Listen("wait 0.5\n");
    EXPECT_GT(idle.Rms(), 0.003) << "the engine idles";

    Play("axis pad-throttle 1\nwait 1.5\n");
    const float revvedRpm = Rpm();
    const engine::test::RecordedSound revved = Listen("wait 0.3\n");
    ASSERT_GT(revvedRpm, 1.5f * idleRpm);
    EXPECT_GT(revved.Rms(), 1.5 * idle.Rms()) << "louder with the throttle open";
    // The firing frequency of a four-cylinder four-stroke is rpm / 30: each sound carries its
    // own engine speed's, and not the other's.
    const double idleFiring = static_cast<double>(idleRpm) / 30.0;
    const double revvedFiring = static_cast<double>(revvedRpm) / 30.0;
    EXPECT_GT(idle.LevelAt(idleFiring), 2.0 * revved.LevelAt(idleFiring));
    EXPECT_GT(revved.LevelAt(revvedFiring), 2.0 * idle.LevelAt(revvedFiring));
    EXPECT_LE(revved.Peak(), 0.99) << "no clipping";
}

TEST_F(CarSoundPlay, AHandbrakeTurnScreechesAndThePauseMenuSilences) {
    const double squealBefore = Squeal(Listen("wait 0.3\n"));
    Play("axis pad-throttle 1\nwait 4\n"
         "axis pad-throttle 0\naxis pad-steer 1\naxis pad-handbrake 1\nwait 0.4\n");
    const engine::test::RecordedSound sliding = Listen("wait 0.5\n");
    EXPECT_GT(Squeal(sliding), 3.0 * squealBefore) << "the squeal of the tyres";

    Play("press Canvas/PauseButton\nframes 2\n");
    EXPECT_LT(Listen("wait 0.5\n").Rms(), 1e-4);
}

TEST_F(CarSoundPlay, AnInlineFourAndAV8AtIdleFireAtTheirOwnRates) {
    // Firings a second are cylinders x rpm / 120: a V8 fires twice as often as a four at the same
    // speed, and only the four's sound has its strongest line at the four's rate.
    struct Heard {
        double atFourRate;
        double atEightRate;
    };
    auto idle = [this](int car) {
        const std::string owned = "Car" + std::to_string(car);
        Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {owned, 3}, {"CarID", car}});
        Listen("load 1\nwait 1\n");
        const engine::test::RecordedSound sound = Listen("wait 0.5\n");
        const double rpm = static_cast<double>(Rpm());
        return Heard{sound.LevelAt(rpm * 4.0 / 120.0), sound.LevelAt(rpm * 8.0 / 120.0)};
    };
    const Heard four = idle(0);   // an inline four
    const Heard eight = idle(10); // a V8
    EXPECT_GT(four.atFourRate, 1.5 * four.atEightRate);
    EXPECT_GT(eight.atEightRate, 5.0 * eight.atFourRate);
}

} // namespace
} // namespace content::test
