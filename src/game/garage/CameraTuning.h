#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <vector>

namespace kit::camera {
class FreeLookCamera;
}

namespace game {

/// Swings the tuning garage's orbiting camera to the car's preset view of a category whenever
/// the player opens one.
///
/// The presets are copied from the tuning profile of the car tagged "Player" when the component
/// starts (the car's own start step runs first: its execution order is lower). A swing tweens
/// the free-look camera's horizontal axis value, vertical axis value and middle-orbit radius,
/// each on its own, from wherever they are to the preset over 2 seconds of game time with a
/// quartic ease-out. A swing never cancels an earlier one: both run, the later one writing last
/// each frame, so it decides the view until it ends.
class CameraTuning final : public engine::Component {
public:
    /// After the car's tuning profile (-100), whose presets the start step copies.
    static constexpr int kExecutionOrder = 0;
    /// Length of a swing in seconds of game time (it holds still while the game is paused).
    static constexpr float kSwingSeconds = 2.0f;

    /// The garage's orbiting camera.
    engine::Ref<kit::camera::FreeLookCamera> mainCamera;
    /// Per category: horizontal axis value (degrees of yaw), vertical axis value (0 bottom
    /// orbit .. 1 top orbit) and middle-orbit radius (metres); copied from the car.
    std::vector<float> X_ForCamera;
    std::vector<float> Y_ForCamera;
    std::vector<float> R_ForCamera;

    /// Copies the presets of the car tagged "Player"; without such a car (or its profile) the
    /// arrays stay as they are, with an error line.
    void Start() override;

    /// Bound to the category buttons with the category number: swings the camera to preset
    /// `id`. The three tweens start in the order x, y, radius; an `id` outside a preset array
    /// (a content error) stops there with an error line, the tweens already started run on.
    void SelectAngle(int id);
};

} // namespace game
