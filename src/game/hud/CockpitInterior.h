#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

/// The inside of a car as the driver sees it: the dashboard's speedometer and rev counter, the
/// steering wheel, the seats and trim. It is drawn only while the scene's main camera is the
/// cockpit camera (its object, or a parent of it, tagged "FPS_camera"); under any other camera
/// the `interior` object stays hidden, so its parts are never walked nor drawn.
///
/// While shown, it follows the car it sits on (its `VehicleController`, on this object or a
/// parent): the needles turn with the road speed and the engine speed, the wheel with the
/// steered wheels. A car nobody drives shows its needles at rest and its wheel straight.
class CockpitInterior final : public engine::Component {
public:
    /// After the cameras have moved and switched in the frame, so that the interior's state
    /// matches the camera the frame is drawn through.
    static constexpr int kExecutionOrder = 1000;

    /// Holds every drawn part of the inside.
    engine::Ref<engine::GameObject> interior;
    /// Turned about their local z by the reading (none when unset). A needle's zero points
    /// along its pivot's local +y turned by `needleZero` degrees; the reading turns it
    /// clockwise, as the driver sees it, by up to `needleSweep` degrees at the dial's top.
    engine::Ref<engine::Transform> speedNeedle;
    engine::Ref<engine::Transform> revNeedle;
    float speedDialTop = 260.0f;
    float revDialTop = 8000.0f;
    float needleZero = 135.0f;
    float needleSweep = 270.0f;
    /// Turned about its local z: `wheelLock` degrees each way at the car's full lock (so about
    /// 450 degrees lock to lock), clockwise as the driver sees it when steering right.
    engine::Ref<engine::Transform> steeringWheel;
    float wheelLock = 225.0f;

    /// Whether the interior is shown now.
    bool shown() const;

    /// Sets the needles and the wheel: road speed in km/h, engine speed in rpm, and the steered
    /// wheels' angle as a share of the car's full lock (-1 full left .. 1 full right). Readings
    /// that are no finite number count as 0; each is held within its dial or lock.
    void Show(float speedKmh, float engineRpm, float steerShare);

    void LateUpdate() override;

private:
    /// Whether the main camera is the cockpit camera.
    bool CockpitCameraIsMain() const;
};

} // namespace game
