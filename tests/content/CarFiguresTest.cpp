// Three cars of the catalogue, the free starter, a mid-priced saloon and the top car, driven on
// the flat proving ground: each must sprint, run on, stop on dry asphalt and on snow and corner
// within its class's band.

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
};

// Ordinary tyres stop from 100 km/h in 34-40 m; the top car's sticky ones a little shorter.
const Figures kFigures[] = {
    {0, {10.0f, 13.0f}, 150.0f, {34.0f, 40.0f}},
    {9, {5.0f, 7.0f}, 220.0f, {34.0f, 40.0f}},
    {20, {2.8f, 3.5f}, 300.0f, {30.0f, 35.0f}},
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
        const float stop = dry.StopMetres(100.0f);
        EXPECT_GE(stop, f.dryStop.low);
        EXPECT_LE(stop, f.dryStop.high);
    }
    {
        // Summer tyres on the winter pass.
        ProvingGround snow(f.car, kSnow);
        const float stop = snow.StopMetres(100.0f);
        EXPECT_GE(stop, 70.0f);
        EXPECT_GE(StopG(stop), 0.3f);
        EXPECT_LE(StopG(stop), 0.45f);
    }
    {
        ProvingGround pad(f.car, 1.0f);
        const float g = pad.SkidpadG(40.0f);
        EXPECT_GT(g, 0.7f);
        EXPECT_LT(g, 1.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(StarterMidAndTop, CarFigures, ::testing::ValuesIn(kFigures),
                         [](const ::testing::TestParamInfo<Figures>& param) {
                             return std::string(
                                 Cars()[static_cast<std::size_t>(param.param.car)].name);
                         });

// The slides of the starter (front-driven), the cheapest rear-driven car and the top car, with a
// driver who reacts 0.16 s late. With the help on, a handbrake flick slides without spinning and
// is let slide for a while (the yaw damper checks a growing slide, not a held one), and full
// throttle out of a 20 m bend never gets far out of line; with the help off, that bend is
// still caught, and so is the flick.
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
        EXPECT_GT(assistedFlick.slidingSeconds, 2.0f);
        EXPECT_FALSE(assistedBend.spun);
        EXPECT_LT(assistedBend.mostDegrees, 15.0f);
        EXPECT_FALSE(slides[1][0].spun);
        EXPECT_FALSE(slides[1][1].spun);
    }
}

} // namespace
} // namespace content::cars
