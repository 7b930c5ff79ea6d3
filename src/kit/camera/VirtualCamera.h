#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <array>

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace kit::camera {

/// A rig camera's lens.
struct Lens {
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Roll about the view's axis, degrees (positive turns the picture clockwise).
    float dutch = 0.0f;
};

/// A rig camera's shake: a sum of slow waves on pitch, yaw and roll, scaled by two gains. Both
/// gains 0 (the default) hold the view still.
struct Noise {
    /// Multiplies every wave's size.
    float amplitudeGain = 0.0f;
    /// Multiplies every wave's rate.
    float frequencyGain = 0.0f;
};

/// A virtual camera of the camera rig: a view that a `CameraBrain` shows through the scene's
/// main camera while it is the live camera of the highest `priority`.
///
/// After every frame it turns its object toward `lookAt` (when set); its shown pose is then its
/// object's, moved by `bodyOffset` in the view's own axes, rolled by the lens and shaken by the
/// noise. Roll, shake and offset touch only the shown pose, never the object, so whoever reads
/// the object's angles reads where the camera aims.
class VirtualCamera final : public engine::Component {
public:
    /// Before the brain, after the components that move what it follows.
    static constexpr int kExecutionOrder = 900;

    Lens lens;
    Noise noise;
    engine::Ref<engine::Transform> lookAt;
    /// Of the live cameras, the brain shows the highest; equal ones in creation order.
    int priority = 10;
    /// Metres in the view's axes (x right, y up, z forward) from the object to the shown pose.
    engine::Vector3 bodyOffset;
    /// When set, the lens takes this camera's field of view after every frame: a rig camera that
    /// shows the view of a camera component kept for its settings (disabled, so that it never
    /// draws or is taken for the main camera itself).
    engine::Ref<engine::Camera> lensCamera;

    /// The pose shown this frame (the object's until the camera's first after-frame step).
    const engine::Vector3& shownPosition() const { return shownPosition_; }
    const engine::Quaternion& shownRotation() const { return shownRotation_; }
    /// The shake as Euler angles (degrees) at noise time `seconds` with gains 1: the waves the
    /// amplitude gain scales.
    static engine::Vector3 ShakeAt(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Vector3 shownPosition_;
    engine::Quaternion shownRotation_;
    // Noise time: advances by the frame time times the frequency gain, so a change of rate
    // carries on from where the waves are.
    float noiseTime_ = 0.0f;
};

/// Shows the live virtual camera of the highest priority through the scene's main camera after
/// every frame: its shown pose and its lens's field of view. When no virtual camera is live it
/// leaves the main camera to its own rig, with the field of view it had before.
class CameraBrain final : public engine::Component {
public:
    static constexpr int kExecutionOrder = 1000;

    /// The camera shown now; null when none is live.
    VirtualCamera* live() const { return live_.Get(); }

    void LateUpdate() override;

private:
    engine::Ref<VirtualCamera> live_;
    bool showing_ = false;
    float ownFieldOfView_ = 60.0f;
};

} // namespace kit::camera
