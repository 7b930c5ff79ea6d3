// Drives every car of the catalogue on a flat proving ground and prints one table of its
// figures, so that the car table can be tuned by reading it: 0-100 km/h, top speed, 100-0 km/h
// on dry asphalt and on snow, the skidpad and a step of the steering at 80 km/h, all in the
// assisted preset.

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarHandling.h"
#include "content/cars/CarHandlingGround.h"
#include "kit/vehicle/CarData.h"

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
                "| skidpad g | step steer 80 km/h: 90 %% s (overshoot) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < (std::getenv("ONE") ? 1 : cars.size()) && i < sheets.size(); ++i) {
        const int index = static_cast<int>(i);
        ProvingGround accel(index, 1.0f);
        const float hundred = accel.SecondsTo(100.0f, 30.0f);
        const float top = accel.TopSpeed(90.0f);
        ProvingGround dry(index, 1.0f);
        const float dryStop = dry.StopMetres(100.0f);
        ProvingGround snow(index, kSnow);
        const float snowStop = snow.StopMetres(100.0f);
        ProvingGround pad(index, 1.0f);
        const float skidpad = pad.SkidpadG(40.0f);
        ProvingGround step(index, 1.0f);
        const ProvingGround::StepResponse response = step.StepSteer(80.0f, 0.3f);
        std::printf(
            "| %s | %d | %.0f | %.0f | %.1f | %.0f | %.1f (%.2f) | %.1f (%.2f) | %.2f | %.2f (%.0f "
            "%%) |\n",
            std::string(cars[i].name).c_str(), cars[i].price, static_cast<double>(sheets[i].mass),
            static_cast<double>(kit::vehicle::PeakPowerKw(sheets[i])), static_cast<double>(hundred),
            static_cast<double>(top), static_cast<double>(dryStop), StopG(dryStop),
            static_cast<double>(snowStop), StopG(snowStop), static_cast<double>(skidpad),
            static_cast<double>(response.riseSeconds),
            static_cast<double>(100.0f * response.overshoot));
        std::fflush(stdout);
    }
    return 0;
}
