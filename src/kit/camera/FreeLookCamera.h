#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <array>

namespace engine {
class Transform;
}

namespace kit::camera {

/// One input axis of the free-look camera.
struct AxisState {
    /// Horizontal axis: yaw in degrees around the target (wrapped to -180..180 when `wrap`);
    /// vertical axis: 0 (bottom orbit) .. 1 (top orbit), 0.5 being the middle orbit.
    float value = 0.0f;
    float minValue = -180.0f;
    float maxValue = 180.0f;
    bool wrap = true;
};

/// A ring around the target: height above it and radius, in metres.
struct Orbit {
    float height = 0.0f;
    float radius = 1.0f;
};

/// The camera rig's free-look orbit camera: it places its object on a surface spun from three
/// orbits around its follow target and turns it toward its look-at target, after every frame.
class FreeLookCamera final : public engine::Component {
public:
    static constexpr int kTopOrbit = 0;
    static constexpr int kMiddleOrbit = 1;
    static constexpr int kBottomOrbit = 2;

    FreeLookCamera();

    AxisState m_XAxis;
    AxisState m_YAxis;
    /// Top, middle and bottom orbits.
    std::array<Orbit, 3> m_Orbits{{{4.5f, 1.75f}, {2.5f, 3.0f}, {0.4f, 1.3f}}};

    engine::Ref<engine::Transform> follow;
    engine::Ref<engine::Transform> lookAt;
    /// Metres above the look-at target's origin that the camera turns toward: a car's origin is
    /// on the ground, and aimed at there it sits in the top half of the picture.
    float aimHeight = 0.0f;

    /// The orbit height and radius at vertical axis value `t` (0 bottom .. 1 top).
    Orbit OrbitAt(float t) const;

    void LateUpdate() override;
};

} // namespace kit::camera
