/*
 * Works out brake torque per wheel, from the bias split to the sum of brake and rolling drag.
 */
#include "kit/vehicle/Brakes.h"

#include "engine/math/Mathf.h"

#include <algorithm>

namespace kit::vehicle {

float Brakes::WheelShare(bool rear, bool twoAxles, int axleWheels, int carWheels) const {
    const float bias = engine::Mathf::Clamp(setup_.frontBias, 0.0f, 1.0f);
    // With maxTorque 4000, bias 0.6 and two wheels per axle, each front wheel gets 1200 and each
    // rear 800.
    return setup_.maxTorque * (twoAxles
                                   ? (rear ? 1.0f - bias : bias) / static_cast<float>(axleWheels)
                                   : 1.0f / static_cast<float>(carWheels));
}

float Brakes::Torque(float pedalTorque, bool handbrake, float rollingTorque) const {
    return std::max(pedalTorque, handbrake ? setup_.handbrakeTorque : 0.0f) + rollingTorque;
}

} // namespace kit::vehicle
