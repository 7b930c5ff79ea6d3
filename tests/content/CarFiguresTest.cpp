// Three cars of the catalogue, the free starter, a mid-priced saloon and the top car, driven on
// the flat proving ground: each must sprint, run on, stop on dry asphalt and on snow, corner,
// lean and answer the steering within its class's band.

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarHandlingGround.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iostream>
#include <string>

namespace content::cars {
namespace {

constexpr float kSnow = 0.6f;
constexpr float kGravity = 9.81f;
constexpr float kHundred = 100.0f / 3.6f;

struct Band {
    float low;
    float high;
};

struct Figures {
    int car;
    Band zeroToHundred;
    // A speed the car must reach within 30 s of full throttle from a standstill (cheaper than
    // waiting for its top speed).
    float speedFloorKmh;
    Band dryStop;
    // Body roll on the skidpad and nose dip under the brakes, degrees per g.
    Band roll;
    Band pitch;
};

// Ordinary tyres stop from 100 km/h in 34-40 m; the top car's sticky ones a little shorter. A
// road car's body leans 2.5-5° per g and dips 1-2° per g; the top car sits low on stiff springs.
const Figures kFigures[] = {
    {0, {10.0f, 13.0f}, 150.0f, {34.0f, 40.0f}, {2.5f, 5.0f}, {1.0f, 2.0f}},
    {9, {5.0f, 7.0f}, 220.0f, {34.0f, 40.0f}, {2.5f, 5.0f}, {1.0f, 2.0f}},
    {20, {2.8f, 3.5f}, 300.0f, {30.0f, 35.0f}, {0.3f, 2.0f}, {0.2f, 1.0f}},
};

float StopG(float metres) {
    return kHundred * kHundred / (2.0f * kGravity * metres);
}

class CarFigures : public ::testing::TestWithParam<Figures> {};

TEST_P(CarFigures, SprintStopsAndCornersWithinItsBand) {
    const Figures& f = GetParam();
    SCOPED_TRACE(std::string(Cars()[static_cast<std::size_t>(f.car)].name));
    {
        ProvingGround ground(f.car, 1.0f);
        ASSERT_NE(ground.car(), nullptr);
        const float sprint = ground.SecondsTo(100.0f, 20.0f);
        EXPECT_GE(sprint, f.zeroToHundred.low);
        EXPECT_LE(sprint, f.zeroToHundred.high);
        EXPECT_LT(sprint + ground.SecondsTo(f.speedFloorKmh, 30.0f - sprint), 30.0f)
            << "never reached " << f.speedFloorKmh << " km/h";
    }
    {
        ProvingGround dry(f.car, 1.0f);
        const ProvingGround::Stop stop = dry.StopFrom(100.0f);
        EXPECT_GE(stop.metres, f.dryStop.low);
        EXPECT_LE(stop.metres, f.dryStop.high);
        EXPECT_GE(stop.pitchPerG, f.pitch.low);
        EXPECT_LE(stop.pitchPerG, f.pitch.high);
    }
    {
        // Summer tyres on the winter pass.
        ProvingGround snow(f.car, kSnow);
        const float stop = snow.StopFrom(100.0f).metres;
        EXPECT_GE(stop, 70.0f);
        EXPECT_GE(StopG(stop), 0.3f);
        EXPECT_LE(StopG(stop), 0.45f);
    }
    {
        ProvingGround pad(f.car, 1.0f);
        const ProvingGround::Skidpad skidpad = pad.SkidpadOf(40.0f);
        EXPECT_GT(skidpad.g, 0.7f);
        EXPECT_LT(skidpad.g, 1.2f);
        EXPECT_GE(skidpad.rollPerG, f.roll.low);
        EXPECT_LE(skidpad.rollPerG, f.roll.high);
        // Every car understeers a little in the linear range.
        EXPECT_GE(skidpad.understeerPerG, 1.0f);
        EXPECT_LE(skidpad.understeerPerG, 3.0f);
    }
    {
        // A step of the steering at 80 km/h: the yaw rate follows within a third of a second
        // and overshoots by no more than a quarter.
        ProvingGround step(f.car, 1.0f);
        const ProvingGround::StepResponse response = step.StepSteer(80.0f, 0.3f);
        EXPECT_GT(response.riseSeconds, 0.1f);
        EXPECT_LT(response.riseSeconds, 0.35f);
        EXPECT_LT(response.overshoot, 0.25f);
    }
}

INSTANTIATE_TEST_SUITE_P(StarterMidAndTop, CarFigures, ::testing::ValuesIn(kFigures),
                         [](const ::testing::TestParamInfo<Figures>& param) {
                             return std::string(
                                 Cars()[static_cast<std::size_t>(param.param.car)].name);
                         });

// The slides of the starter (front-driven), the cheapest rear-driven car and the top car, with a
// driver who reacts 0.16 s late. With the help on, a handbrake flick slides without spinning and
// is let slide for over a second (the yaw damper checks a growing slide, not a held one; one that
// took out every yaw straightened it within 0.3-0.7 s), and full throttle out of a 20 m bend
// never gets far out of line; with the help off, that bend is still caught, and the rear-driven
// cars' flick is held as a drift of 20-45 degrees for 4 s of the 6.
TEST(CarSlides, FlicksAndPowerOnWithALateDriver) {
    using kit::vehicle::HandlingPreset;
    constexpr float kReaction = 0.16f;
    for (const int car : {0, 6, 20}) {
        SCOPED_TRACE(std::string(Cars()[static_cast<std::size_t>(car)].name));
        ProvingGround::Slide slides[2][2] = {};
        for (const HandlingPreset preset : {HandlingPreset::Assisted, HandlingPreset::Raw}) {
            const auto i = static_cast<std::size_t>(preset);
            ProvingGround flick(car, 1.0f);
            ASSERT_NE(flick.car(), nullptr);
            flick.car()->SetPreset(preset);
            slides[i][0] = flick.HandbrakeFlick(60.0f, kReaction, 6.0f);
            ProvingGround bend(car, 1.0f);
            bend.car()->SetPreset(preset);
            slides[i][1] = bend.PowerOn(20.0f, kReaction, 4.0f);
        }
        for (const auto& preset : slides) {
            for (const ProvingGround::Slide& slide : preset) {
                std::cout << "[ figures  ] " << slide.heldSeconds << " s at 20-45 deg, "
                          << slide.slidingSeconds << " s past 10 deg, most " << slide.mostDegrees
                          << (slide.spun ? " deg, spun\n" : " deg\n");
            }
        }
        const auto& assistedFlick = slides[0][0];
        const auto& assistedBend = slides[0][1];
        EXPECT_FALSE(assistedFlick.spun);
        EXPECT_LT(assistedFlick.mostDegrees, 30.0f);
        EXPECT_GT(assistedFlick.slidingSeconds, 1.0f);
        EXPECT_FALSE(assistedBend.spun);
        EXPECT_LT(assistedBend.mostDegrees, 15.0f);
        EXPECT_FALSE(slides[1][0].spun);
        EXPECT_FALSE(slides[1][1].spun);
        if (car != 0) {
            EXPECT_GE(slides[1][0].heldSeconds, 4.0f);
        }
    }
}

} // namespace
} // namespace content::cars
