// Drives every car of the catalogue on a flat proving ground and prints one table of its
// figures, so that the car table can be tuned by reading it: 0-100 km/h, top speed, 100-0 km/h
// on dry asphalt and on snow (with the braking pitch), the skidpad (with the body's roll and the
// understeer gradient) and a step of the steering at 80 km/h in the assisted preset; then, in both
// presets, a handbrake flick at 60 km/h held by a driver who reacts 0.16 s late, and full throttle
// out of a 20 m bend.

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarHandling.h"
#include "content/cars/CarHandlingGround.h"
#include "kit/vehicle/CarData.h"
#include "kit/vehicle/VehicleController.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The winter pass's road grip.
constexpr float kSnow = 0.6f;
constexpr float kGravity = 9.81f;
// 100 km/h in m/s.
constexpr float kHundred = 100.0f / 3.6f;
// How late a person reacts, seconds.
constexpr float kReaction = 0.16f;

// Seconds at 20-45 degrees of slip (a drift) and past 10 degrees, and the largest slip angle:
// "2.3 / 3.9 s (44°)"; or "spun".
std::string Slide(const content::cars::ProvingGround::Slide& slide) {
    char text[48];
    if (slide.spun) {
        std::snprintf(text, sizeof text, "spun");
    } else {
        std::snprintf(
            text, sizeof text, "%.1f / %.1f s (%.0f°)", static_cast<double>(slide.heldSeconds),
            static_cast<double>(slide.slidingSeconds), static_cast<double>(slide.mostDegrees));
    }
    return text;
}

// The two slides of car `index` in `preset`.
struct Slides {
    std::string flick;
    std::string powerOn;
};
Slides SlidesOf(int index, kit::vehicle::HandlingPreset preset) {
    using content::cars::ProvingGround;
    ProvingGround flick(index, 1.0f);
    ProvingGround bend(index, 1.0f);
    if (flick.car() == nullptr || bend.car() == nullptr) {
        return {"-", "-"};
    }
    flick.car()->SetPreset(preset);
    bend.car()->SetPreset(preset);
    return {Slide(flick.HandbrakeFlick(60.0f, kReaction, 6.0f)),
            Slide(bend.PowerOn(20.0f, kReaction, 4.0f))};
}

// Mean deceleration of a stop from 100 km/h over `metres`, in g.
double StopG(float metres) {
    return static_cast<double>(kHundred * kHundred / (2.0f * kGravity * metres));
}

} // namespace

int main() {
    using content::cars::ProvingGround;
    const auto& cars = content::cars::Cars();
    const auto& sheets = content::cars::CarHandlings();
    std::printf("| car | price | kg | kW | 0-100 s | top km/h | 100-0 dry m (g) | 100-0 snow m (g) "
                "| skidpad g | roll °/g | understeer °/g | pitch °/g | step steer 80 km/h: 90 %% s "
                "(overshoot) | flick, raw | flick, assisted | power-on, raw | power-on, assisted "
                "|\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < (std::getenv("ONE") ? 1 : cars.size()) && i < sheets.size(); ++i) {
        const int index = static_cast<int>(i);
        ProvingGround accel(index, 1.0f);
        const float hundred = accel.SecondsTo(100.0f, 30.0f);
        const float top = accel.TopSpeed(90.0f);
        ProvingGround dry(index, 1.0f);
        const ProvingGround::Stop dryStop = dry.StopFrom(100.0f);
        ProvingGround snow(index, kSnow);
        const float snowStop = snow.StopFrom(100.0f).metres;
        ProvingGround pad(index, 1.0f);
        const ProvingGround::Skidpad skidpad = pad.SkidpadOf(40.0f);
        ProvingGround step(index, 1.0f);
        const ProvingGround::StepResponse response = step.StepSteer(80.0f, 0.3f);
        const Slides raw = SlidesOf(index, kit::vehicle::HandlingPreset::Raw);
        const Slides assisted = SlidesOf(index, kit::vehicle::HandlingPreset::Assisted);
        std::printf(
            "| %s | %d | %.0f | %.0f | %.1f | %.0f | %.1f (%.2f) | %.1f (%.2f) | %.2f | %.1f "
            "| %.1f | %.1f | %.2f (%.0f %%) | %s | %s | %s | %s |\n",
            std::string(cars[i].name).c_str(), cars[i].price, static_cast<double>(sheets[i].mass),
            static_cast<double>(kit::vehicle::PeakPowerKw(sheets[i])), static_cast<double>(hundred),
            static_cast<double>(top), static_cast<double>(dryStop.metres), StopG(dryStop.metres),
            static_cast<double>(snowStop), StopG(snowStop), static_cast<double>(skidpad.g),
            static_cast<double>(skidpad.rollPerG), static_cast<double>(skidpad.understeerPerG),
            static_cast<double>(dryStop.pitchPerG), static_cast<double>(response.riseSeconds),
            static_cast<double>(100.0f * response.overshoot), raw.flick.c_str(),
            assisted.flick.c_str(), raw.powerOn.c_str(), assisted.powerOn.c_str());
        std::fflush(stdout);
    }
    return 0;
}
