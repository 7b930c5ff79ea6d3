/*
 * Flies a physics body from touch controls at two rates. Update takes the drag gathered by the
 * panel, zeroes it and turns the body; FixedUpdate reads the held buttons, adds their push to the
 * body's velocity, damps the result and writes it back.
 */
#include "game/drone/tarvix/DroneController.h"

#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/drone/tarvix/DragPanel.h"
#include "game/drone/tarvix/UIButton.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tarvix::Drone {

engine::Vector3 DroneController::HeldDirection() const {
    const std::pair<const engine::Ref<UIButton>*, engine::Vector3> pushes[] = {
        {&_forwardButton, engine::Vector3::Forward}, {&_backButton, engine::Vector3::Back},
        {&_rightButton, engine::Vector3::Right},     {&_leftButton, engine::Vector3::Left},
        {&_upButton, engine::Vector3::Up},           {&_downButton, engine::Vector3::Down},
    };
    engine::Vector3 sum;
    for (const auto& [button, push] : pushes) {
        if (const UIButton* held = button->Get(); held != nullptr && held->isPressed()) {
            sum += push;
        }
    }
    // Normalizing keeps diagonals from being stronger: forward plus right gives about 0.707 on
    // each axis.
    return sum.Normalized();
}

void DroneController::Update() {
    DragPanel* panel = _dragPanel.Get();
    engine::Rigidbody* body = rb.Get();
    if (panel == nullptr || body == nullptr) {
        return;
    }
    const engine::Vector2 drag = panel->dragDelta;
    // Cleared once read, so the same drag does not turn the body again next frame.
    panel->dragDelta = engine::Vector2::Zero;
    if (drag == engine::Vector2::Zero) {
        return;
    }
    const engine::Quaternion q =
        engine::Quaternion::AngleAxis(lookSensitivity * drag.x, engine::Vector3::Up) *
        body->rotation() *
        engine::Quaternion::AngleAxis(-(lookSensitivity * drag.y), engine::Vector3::Right);
    engine::Vector3 angles = q.EulerAngles();
    // Yaw and pitch steps applied to a tilted body can add up to some roll, which is dropped here.
    angles.z = 0.0f;
    body->MoveRotation(engine::Quaternion::Euler(angles));
}

void DroneController::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) {
        return;
    }
    const float step = engine().time().deltaTime();
    velocity = body->velocity();
    const engine::Vector3 a = transform().TransformVector(HeldDirection()) * acceleration;
    velocity += a * step;
    // The clamp keeps a long step from reversing the motion. With the defaults and a 0.02 s step,
    // t is 0.1, and an unscaled drone under full push settles at 9 m/s: (9 + 1) * 0.9.
    const float t = std::clamp(dampingCoefficient * step, 0.0f, 1.0f);
    velocity = velocity + (engine::Vector3::Zero - velocity) * t;
    body->SetVelocity(velocity);
}

} // namespace Tarvix::Drone
