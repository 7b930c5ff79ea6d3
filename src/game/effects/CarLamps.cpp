/*
 * Turns a car's state into emission colours on its lamp materials. The state is four flags,
 * written by the setters, by a followed turn indicator or by the per-frame look at the vehicle
 * controller, and `Show` then repaints all lamp groups from them. Because a repaint covers every
 * group, the order in which flags change does not matter.
 */
#include "game/effects/CarLamps.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "kit/levels/TurnIndicator.h"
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

void CarLamps::Follow(kit::levels::TurnIndicator& indicator) {
    indicator.onLamps.AddListener(engine::Ref<engine::Object>(this),
                                  [lamps = engine::Ref<CarLamps>(this)](bool left, bool right) {
                                      if (CarLamps* live = lamps.Get()) {
                                          live->SetIndicators(left, right);
                                      }
                                  });
    // Takes over the indicator's present state at once, so lamps that join in mid-blink need not
    // wait for the next event.
    SetIndicators(indicator.leftLit(), indicator.rightLit());
}

void CarLamps::Awake() {
    Show();
}

void CarLamps::Update() {
    const engine::GameObject& object = gameObject();
    // The stored count starts at the largest 64-bit value, so the first frame looks the controller
    // up.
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
    // In gear -1 a throttle of 0.3 lights the brake lamps and a brake of 0.3 does not; pedal
    // values up to 0.05 count as released.
    const bool braking =
        reverse ? controller->input().throttle > 0.05f : controller->input().brake > 0.05f;
    // Materials are touched only on a change. With a controller present, this also replaces
    // whatever `SetBraking` or `SetReversing` set before.
    if (braking != braking_ || reverse != reversing_) {
        braking_ = braking;
        reversing_ = reverse;
        Show();
    }
}

void CarLamps::Indicate(const std::shared_ptr<engine::Material>& material, bool lit) const {
    Glow(material, lit ? kIndicatorGlow : engine::Color::Black);
    if (material != nullptr && hideDarkIndicators) {
        // Only alpha changes here; the material keeps its own red, green and blue.
        engine::Color color = material->color();
        color.a = lit ? 1.0f : 0.0f;
        material->SetColor(color);
    }
}

void CarLamps::Show() {
    Glow(headlights, kHeadGlow);
    Glow(tailLights, braking_ ? kBrakeGlow : kTailGlow);
    Glow(reversingLights, reversing_ ? kReversingGlow : engine::Color::Black);
    Indicate(leftIndicators, left_);
    Indicate(rightIndicators, right_);
}

} // namespace game
