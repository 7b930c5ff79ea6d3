#include "game/effects/CarLamps.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "kit/vehicle/VehicleController.h"

namespace game {

namespace {

void Glow(const std::shared_ptr<engine::Material>& material, const engine::Color& color) {
    if (material != nullptr) {
        material->SetEmission(color);
    }
}

} // namespace

void CarLamps::SetBraking(bool on) {
    braking_ = on;
    Show();
}

void CarLamps::SetReversing(bool on) {
    reversing_ = on;
    Show();
}

void CarLamps::SetIndicators(bool left, bool right) {
    left_ = left;
    right_ = right;
    Show();
}

void CarLamps::Awake() {
    Show();
}

void CarLamps::Update() {
    const engine::GameObject& object = gameObject();
    if (object.componentChangeCount() != seenComponents_) {
        seenComponents_ = object.componentChangeCount();
        controller_ = object.GetComponent<kit::vehicle::VehicleController>();
    }
    const kit::vehicle::VehicleController* controller = controller_.Get();
    if (controller == nullptr) {
        return;
    }
    // The brake pedal held while rolling backwards is the throttle of reverse, not a brake.
    const bool reverse = controller->gear() < 0;
    const bool braking =
        reverse ? controller->input().throttle > 0.05f : controller->input().brake > 0.05f;
    if (braking != braking_ || reverse != reversing_) {
        braking_ = braking;
        reversing_ = reverse;
        Show();
    }
}

void CarLamps::Show() {
    Glow(headlights, kHeadGlow);
    Glow(tailLights, braking_ ? kBrakeGlow : kTailGlow);
    Glow(reversingLights, reversing_ ? kReversingGlow : engine::Color::Black);
    Glow(leftIndicators, left_ ? kIndicatorGlow : engine::Color::Black);
    Glow(rightIndicators, right_ ? kIndicatorGlow : engine::Color::Black);
}

} // namespace game
