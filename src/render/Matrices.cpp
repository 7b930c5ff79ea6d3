#include "render/Matrices.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kMinNear = 1e-4f;

// Clip distances made usable: the near plane in front of the eye, the far one beyond it.
void SaneClip(float& nearPlane, float& farPlane) {
    if (!std::isfinite(nearPlane) || nearPlane < kMinNear) {
        nearPlane = kMinNear;
    }
    if (!std::isfinite(farPlane) || farPlane <= nearPlane * 1.001f) {
        farPlane = nearPlane * 1.001f + kMinNear;
    }
}

float SaneAspect(float aspect) {
    return std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
}

} // namespace

Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    SaneClip(nearPlane, farPlane);
    aspect = SaneAspect(aspect);
    if (!std::isfinite(fieldOfViewDegrees)) {
        fieldOfViewDegrees = 60.0f;
    }
    fieldOfViewDegrees = std::clamp(fieldOfViewDegrees, 1e-3f, 179.9f);
    const float f = 1.0f / std::tan(0.5f * fieldOfViewDegrees * engine::Mathf::Deg2Rad);
    Matrix4 r;
    r.Set(0, 0, f / aspect);
    r.Set(1, 1, f);
    r.Set(2, 2, (farPlane + nearPlane) / (farPlane - nearPlane));
    r.Set(2, 3, -2.0f * farPlane * nearPlane / (farPlane - nearPlane));
    // w = view z: the frame looks down +z, so no sign flip (and no mirroring) happens here.
    r.Set(3, 2, 1.0f);
    return r;
}

Matrix4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
    SaneClip(nearPlane, farPlane);
    aspect = SaneAspect(aspect);
    if (!std::isfinite(halfHeight) || std::fabs(halfHeight) < 1e-6f) {
        halfHeight = 1.0f;
    }
    Matrix4 r;
    r.Set(0, 0, 1.0f / (halfHeight * aspect));
    r.Set(1, 1, 1.0f / halfHeight);
    r.Set(2, 2, 2.0f / (farPlane - nearPlane));
    r.Set(2, 3, -(farPlane + nearPlane) / (farPlane - nearPlane));
    r.Set(3, 3, 1.0f);
    return r;
}

Matrix4 TranslationRotationScale(const engine::Vector3& position,
                                 const engine::Quaternion& rotation, const engine::Vector3& scale) {
    // The columns are the rotated axes scaled: the same result as the quaternion's own rotation
    // of a scaled vector, which is how the engine's Transform maps points.
    const engine::Vector3 xAxis = rotation * engine::Vector3::Right * scale.x;
    const engine::Vector3 yAxis = rotation * engine::Vector3::Up * scale.y;
    const engine::Vector3 zAxis = rotation * engine::Vector3::Forward * scale.z;
    Matrix4 r;
    r.m = {xAxis.x, xAxis.y, xAxis.z, 0.0f, yAxis.x,    yAxis.y,    yAxis.z,    0.0f,
           zAxis.x, zAxis.y, zAxis.z, 0.0f, position.x, position.y, position.z, 1.0f};
    return r;
}

Matrix4 ViewFromPose(const engine::Vector3& position, const engine::Quaternion& rotation) {
    // The inverse of a rigid pose: rows are the camera's axes, then the eye moved to the origin.
    const engine::Quaternion q = rotation.Normalized();
    const engine::Vector3 right = q * engine::Vector3::Right;
    const engine::Vector3 up = q * engine::Vector3::Up;
    const engine::Vector3 forward = q * engine::Vector3::Forward;
    Matrix4 r = Matrix4::Identity();
    const engine::Vector3 axes[3] = {right, up, forward};
    for (int row = 0; row < 3; ++row) {
        const engine::Vector3& axis = axes[row];
        r.Set(row, 0, axis.x);
        r.Set(row, 1, axis.y);
        r.Set(row, 2, axis.z);
        r.Set(row, 3, -engine::Vector3::Dot(axis, position));
    }
    return r;
}

std::optional<Matrix3> NormalMatrix(const Matrix4& model) {
    const float a = model.At(0, 0), b = model.At(0, 1), c = model.At(0, 2);
    const float d = model.At(1, 0), e = model.At(1, 1), f = model.At(1, 2);
    const float g = model.At(2, 0), h = model.At(2, 1), i = model.At(2, 2);
    // Cofactors of the 3x3; the inverse transpose is the cofactor matrix over the determinant.
    const float ca = e * i - f * h, cb = -(d * i - f * g), cc = d * h - e * g;
    const float cd = -(b * i - c * h), ce = a * i - c * g, cf = -(a * h - b * g);
    const float cg = b * f - c * e, ch = -(a * f - c * d), ci = a * e - b * d;
    const float det = a * ca + b * cb + c * cc;
    // Relative to the size of the matrix, so a tiny but well-shaped object still draws.
    const float size =
        std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d), std::fabs(e),
                  std::fabs(f), std::fabs(g), std::fabs(h), std::fabs(i)});
    if (!std::isfinite(det) || size == 0.0f || std::fabs(det) <= 1e-6f * size * size * size) {
        return std::nullopt;
    }
    const float inv = 1.0f / det;
    Matrix3 r;
    // Row r, column c of the inverse transpose is cofactor(r, c) / det.
    r.m = {ca * inv, cd * inv, cg * inv, cb * inv, ce * inv,
           ch * inv, cc * inv, cf * inv, ci * inv};
    return r;
}

} // namespace render
