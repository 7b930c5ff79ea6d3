#include "game/hud/SpeedometrLerp.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game {

namespace {

float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

// `value` as a share of `top`, 0..1; a dial without a scale rests at 0.
float Share(float value, float top) {
    return top > 0.0f ? std::clamp(value / top, 0.0f, 1.0f) : 0.0f;
}

} // namespace

void SpeedometrLerp::Show(float engineRpm, float speedKmh) {
    // A scene may give the limits either way round; the bar then simply runs the other way.
    const float low = std::min(_minRPM, _maxRPM);
    const float high = std::max(_minRPM, _maxRPM);
    const float rpm = std::clamp(Finite(engineRpm), low, high);
    const float span = _maxRPM - _minRPM;
    const float t = span != 0.0f ? std::clamp((rpm - _minRPM) / span, 0.0f, 1.0f) : 0.0f;
    engine::Transform& self = transform();
    engine::Vector3 position = self.localPosition();
    position.y = _minPosition + t * (_maxPosition - _minPosition);
    self.SetLocalPosition(position);

    // Towards zero, and within what a whole number holds, however fast the car is said to go
    // (the largest such double lies just below 2^63, which itself would not fit).
    const double top = std::nextafter(std::ldexp(1.0, std::numeric_limits<long long>::digits), 0.0);
    const double kmh = std::clamp(static_cast<double>(Finite(speedKmh)), -top, top);
    if (engine::Text* text = KMH.Get()) {
        text->SetText(std::to_string(static_cast<long long>(std::trunc(kmh))));
    }
    if (engine::Image* bar = revBar.Get()) {
        bar->SetFillAmount(t);
    }
    if (engine::Image* dial = revDial.Get()) {
        dial->SetFillAmount(Share(rpm, revDialTop));
    }
    if (engine::Image* dial = speedDial.Get()) {
        dial->SetFillAmount(Share(Finite(speedKmh), speedDialTop));
    }
}

void SpeedometrLerp::Update() {
    if (const kit::vehicle::VehicleController* car =
            kit::vehicle::VehicleController::Active(engine())) {
        Show(car->engineRpm(), car->speedKmh());
    }
}

} // namespace game
