/*
 * Places the camera on a ring around the follow target and turns it toward an aim point. The
 * vertical axis picks the ring's height and radius through OrbitAt, and the horizontal axis swings
 * that offset about the up axis. The position is set before the aim, because the turn depends on
 * where the camera stands.
 */
#include "kit/camera/FreeLookCamera.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>

namespace kit::camera {

FreeLookCamera::FreeLookCamera() {
    m_YAxis.value = 0.5f;
    m_YAxis.minValue = 0.0f;
    m_YAxis.maxValue = 1.0f;
    m_YAxis.wrap = false;
}

Orbit FreeLookCamera::OrbitAt(float t) const {
    // Clamping alone would let a NaN through, so a non-finite t takes the middle orbit.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.5f;
    const Orbit& top = m_Orbits[kTopOrbit];
    const Orbit& middle = m_Orbits[kMiddleOrbit];
    const Orbit& bottom = m_Orbits[kBottomOrbit];
    // Below the middle the surface blends bottom to middle, above it middle to top.
    if (t < 0.5f) {
        // Stretches the lower half to 0..1: with the default orbits, t = 0.25 gives s = 0.5, so
        // height 1.45 and radius 2.15.
        const float s = t * 2.0f;
        return {engine::Mathf::Lerp(bottom.height, middle.height, s),
                engine::Mathf::Lerp(bottom.radius, middle.radius, s)};
    }
    const float s = (t - 0.5f) * 2.0f;
    return {engine::Mathf::Lerp(middle.height, top.height, s),
            engine::Mathf::Lerp(middle.radius, top.radius, s)};
}

void FreeLookCamera::LateUpdate() {
    engine::Transform* target = follow.Get();
    if (target == nullptr) {
        return;
    }
    if (m_XAxis.wrap && std::isfinite(m_XAxis.value)) {
        // Folds the yaw to within half a turn, so 270 becomes -90.
        m_XAxis.value = engine::Mathf::DeltaAngle(0.0f, m_XAxis.value);
    }
    const Orbit orbit = OrbitAt(m_YAxis.value);
    const engine::Quaternion yaw = engine::Quaternion::Euler(0.0f, m_XAxis.value, 0.0f);
    const engine::Vector3 offset = yaw * engine::Vector3{0.0f, orbit.height, -orbit.radius};
    // The drawn poses: a followed car drawn between its physics steps must not judder in view.
    transform().SetPosition(target->drawnPosition() + offset);
    engine::Transform* aim = lookAt ? lookAt.Get() : target;
    transform().LookAt(aim->drawnPosition() + engine::Vector3{0.0f, aimHeight, 0.0f});
}

} // namespace kit::camera
