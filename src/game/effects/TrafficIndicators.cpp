#include "game/effects/TrafficIndicators.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/effects/CarLamps.h"
#include "kit/vehicle/VehicleController.h"

#include <cmath>
#include <cstddef>
#include <optional>

namespace game {

TrafficIndicators::Signal* TrafficIndicators::SignalOf(int index, engine::GameObject& car) {
    const auto slot = static_cast<std::size_t>(index);
    if (signals_.size() <= slot) {
        signals_.resize(slot + 1);
    }
    // A pool entry keeps its car object while the car is taken off the road and put back.
    Signal& signal = signals_[slot];
    if (!signal.indicator || !signal.aim) {
        auto* indicator = car.GetComponent<kit::levels::TurnIndicator>();
        if (indicator == nullptr) {
            indicator = car.AddComponent<kit::levels::TurnIndicator>();
            if (auto* lamps = car.GetComponent<CarLamps>()) {
                lamps->Follow(*indicator);
            }
        }
        // The aim is the traffic's own, not the car's: it stands on the way, not on the body.
        engine::GameObject* aim = engine().CreateObject("TurnAim", &transform());
        signal = {indicator, &aim->transform()};
    }
    return &signal;
}

void TrafficIndicators::Update() {
    kit::traffic::TrafficSystem* system = traffic.Get();
    if (system == nullptr) {
        return;
    }
    // The player's car, without a walk over every object of the scene each frame.
    const kit::vehicle::VehicleController* player =
        kit::vehicle::VehicleController::Active(engine());
    const std::optional<engine::Vector3> from =
        player != nullptr ? std::optional(player->transform().position()) : std::nullopt;
    const float reachSqr = reach * reach;
    for (int i = 0; i < system->poolSize(); ++i) {
        engine::GameObject* car = system->carObject(i);
        if (car == nullptr || !car->activeInHierarchy()) {
            continue;
        }
        const engine::Vector3 position = car->transform().position();
        const bool near = !from || (*from - position).SqrMagnitude() <= reachSqr;
        const std::optional<engine::Vector3> ahead =
            near ? system->WayAhead(i, lookAhead) : std::nullopt;
        Signal* signal = SignalOf(i, *car);
        kit::levels::TurnIndicator* indicator = signal->indicator.Get();
        engine::Transform* aim = signal->aim.Get();
        if (indicator == nullptr || aim == nullptr) {
            continue;
        }
        const bool turning =
            ahead && std::fabs(car->transform().InverseTransformPoint(*ahead).x) > turnOffset;
        if (turning) {
            aim->SetPosition(*ahead);
        }
        indicator->SetTarget(turning ? aim : nullptr);
    }
}

} // namespace game
