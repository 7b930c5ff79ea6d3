#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {

Quaternion Add(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Negated(const Quaternion& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// Radians in double to degrees in float, wrapped into [0, 360). The wrap is redone after the
// cast because a value just below 360 can round up to 360.0f.
float WrappedDegrees(double radians) {
    double degrees = radians * (180.0 / 3.14159265358979323846);
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    float result = static_cast<float>(degrees);
    if (result >= 360.0f) {
        result -= 360.0f;
    }
    return result + 0.0f; // turns -0 into +0
}

} // namespace

Quaternion Quaternion::Inverse() const {
    const float sqrNorm = Dot(*this, *this);
    if (sqrNorm < 1e-10f) {
        return Identity;
    }
    return Scaled({-x, -y, -z, w}, 1.0f / sqrNorm);
}

Quaternion Quaternion::Normalized() const {
    const float norm = std::sqrt(Dot(*this, *this));
    if (norm < 1e-5f) {
        return Identity;
    }
    return Scaled(*this, 1.0f / norm);
}

Vector3 Quaternion::EulerAngles() const {
    // Double here keeps read-back of angles near the poles accurate.
    double qx = static_cast<double>(x);
    double qy = static_cast<double>(y);
    double qz = static_cast<double>(z);
    double qw = static_cast<double>(w);
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < 1e-12) {
        return Vector3::Zero;
    }
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;

    // Rotation matrix entries; M = Ry(yaw) * Rx(pitch) * Rz(roll).
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m21 = 2.0 * (qy * qz + qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    // Third column is (sin yaw cos pitch, -sin pitch, cos yaw cos pitch). Near the poles it
    // carries no yaw; then roll is taken as 0 and the whole turn about the vertical goes to yaw.
    double yaw = 0.0;
    if (std::hypot(m02, m22) > 1e-6) {
        yaw = std::atan2(m02, m22);
    } else {
        yaw = std::atan2(-m20, m00);
    }

    // Undo the yaw: N = Ry(-yaw) * M = Rx(pitch) * Rz(roll), whose entries give pitch and roll
    // without dividing by cos(pitch), so the read-back reproduces the rotation even close to
    // the poles.
    const double cy = std::cos(yaw);
    const double sy = std::sin(yaw);
    const double n00 = cy * m00 - sy * m20;
    const double n01 = cy * m01 - sy * m21;
    const double n22 = sy * m02 + cy * m22;
    const double n12 = m12;
    const double pitch = std::atan2(-n12, n22);
    const double roll = std::atan2(-n01, n00);

    return {WrappedDegrees(pitch), WrappedDegrees(yaw), WrappedDegrees(roll)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation conj(a) * b has half-angle atan2(|xyz|, |w|); this stays accurate
    // for tiny angles where acos of the dot product does not, and ignores the norm.
    const Quaternion d = Quaternion{-a.x, -a.y, -a.z, a.w} * b;
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
    const float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
    const float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
    const Quaternion pitch{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion yaw{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion roll{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return yaw * pitch * roll;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero) {
        return Identity;
    }
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const Vector3 v = unit * std::sin(half);
    return {v.x, v.y, v.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero) {
        return Identity;
    }
    const Vector3 r = Vector3::Cross(up.Normalized(), f);
    const float rLength = r.Magnitude();
    if (rLength < 1e-5f) {
        return FromToRotation(Vector3::Forward, f);
    }
    const Vector3 right = r / rLength;
    const Vector3 u = Vector3::Cross(f, right);

    // Columns of the rotation matrix are right, u, f; convert the matrix to a quaternion,
    // branching on the largest diagonal term for accuracy.
    const float m00 = right.x, m01 = u.x, m02 = f.x;
    const float m10 = right.y, m11 = u.y, m12 = f.y;
    const float m20 = right.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero || b == Vector3::Zero) {
        return Identity;
    }
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) {
        return Identity;
    }
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: any axis at right angles to `from` will do.
        Vector3 axis = Vector3::Cross(Vector3::Right, a);
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::Up, a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        end = Negated(b);
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by, and the arc is
        // straight enough for a normalised lerp.
        return Add(Scaled(a, 1.0f - t), Scaled(end, t)).Normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Add(Scaled(a, wa), Scaled(end, wb)).Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion end = Dot(a, b) < 0.0f ? Negated(b) : b;
    return Add(Scaled(a, 1.0f - t), Scaled(end, t)).Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

} // namespace engine
