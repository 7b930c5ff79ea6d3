#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A rotation as a unit quaternion of 32-bit floats (vector part x, y, z; scalar part w).
///
/// Frame: left-handed, x right, y up, z forward. Angles are in degrees. A positive yaw (about y)
/// turns Forward toward Right; a positive pitch (about x) turns Forward toward Down.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// The identity rotation (not the zero quaternion).
    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static const Quaternion Identity;

    /// Exact component-wise comparison; use ApproxEqual to compare rotations.
    constexpr bool operator==(const Quaternion&) const = default;

    /// Composition: (a * b) * v == a * (b * v), so b is applied first.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    /// Rotates a vector (expects a unit quaternion).
    constexpr Vector3 operator*(const Vector3& v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    /// The opposite rotation (conjugate over squared norm); Identity for a zero quaternion.
    Quaternion Inverse() const;
    /// Unit-length copy; Identity when the norm is below 1e-5.
    Quaternion Normalized() const;

    /// Angles (x pitch, y yaw, z roll) in degrees, each in [0, 360), such that
    /// Euler(EulerAngles()) is this rotation. Pitch reads back within [0, 90] or [270, 360).
    Vector3 EulerAngles() const;

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees, [0, 180], of the rotation that takes `a` to `b`.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Whether `a` and `b` are the same rotation within `maxDegrees` (either sign of q).
    static bool ApproxEqual(const Quaternion& a, const Quaternion& b, float maxDegrees = 1e-3f) {
        return Angle(a, b) <= maxDegrees;
    }

    /// Rotation by Euler angles in degrees, composed as Ry * Rx * Rz: roll about z first, then
    /// pitch about x, then yaw about y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) {
        return Euler(degrees.x, degrees.y, degrees.z);
    }
    /// Rotation of `degrees` about `axis` (any length); Identity for a zero axis.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Rotation that maps Forward to `forward` and keeps Up as close to `up` as possible.
    /// A zero `forward` gives Identity; an `up` parallel to `forward` gives the shortest
    /// rotation from Forward to `forward`.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up);
    /// Shortest rotation that turns direction `from` into direction `to`; Identity if either
    /// is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical interpolation along the shorter arc; t outside [0, 1] extrapolates.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Turns `from` toward `to` by at most `maxDegrees`, landing exactly on `to`.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace engine
