#include "kit/levels/LevelCarFitter.h"

#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "kit/TagsAndLayers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kit::levels {

namespace {

// A trigger box under the car, in the car's local units.
engine::GameObject* EndMarker(engine::Engine& engine, engine::GameObject& car, std::string_view tag,
                              const engine::Vector3& centre, const engine::Vector3& size) {
    engine::GameObject* marker = engine.CreateObject(std::string(tag), &car.transform());
    marker->SetTag(std::string(tag));
    marker->SetLayer(car.layer());
    auto* box = marker->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(centre);
    box->SetSize(size);
    return marker;
}

} // namespace

void LevelCarFitter::Start() {
    TryFit();
}

void LevelCarFitter::Update() {
    TryFit();
}

void LevelCarFitter::TryFit() {
    if (indicator) {
        return;
    }
    engine::GameObject* car = engine().FindWithTag(kPlayerTag);
    if (car == nullptr) {
        return;
    }
    // The body box comes with the car's driving equipment; until then there is nothing to size
    // the markers from.
    const auto* body = car->GetComponent<engine::BoxCollider>();
    if (body == nullptr) {
        return;
    }
    const engine::Vector3 scale = car->transform().lossyScale();
    const float unitZ = std::fabs(scale.z) > 1e-6f ? std::fabs(scale.z) : 1.0f;
    const engine::Vector3 c = body->center();
    const engine::Vector3 s = body->size();
    const float depth = std::min(kMarkerDepth / unitZ, 0.5f * s.z);
    const engine::Vector3 markerSize{0.6f * s.x, 0.5f * s.y, depth};
    const float endZ = 0.5f * s.z - 0.5f * depth;
    if (endMarkers) {
        EndMarker(engine(), *car, kit::tag::kFront, {c.x, c.y, c.z + endZ}, markerSize);
        EndMarker(engine(), *car, kit::tag::kBack, {c.x, c.y, c.z - endZ}, markerSize);
    }
    if (towBall) {
        // On the car's centre line behind its tail, at the height of a trailer's coupler; the
        // object stands at the ball, where the trailer hitches.
        const float unitY = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1.0f;
        const float size = kTowBallSize / unitZ;
        EndMarker(engine(), *car, kit::tag::kTowBall, {}, {size, size, size})
            ->transform()
            .SetLocalPosition(
                {c.x, kTowBallHeight / unitY, c.z - 0.5f * s.z - kTowBallReach / unitZ});
    }

    auto* turn = car->AddComponent<TurnIndicator>();
    indicator = turn;
    onFitted.Invoke(*turn);
}

} // namespace kit::levels
