#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <array>
#include <optional>

/// Matrices for drawing, in the engine's frame (left-handed, x right, y up, z forward) and in
/// the layout OpenGL reads: column-major, vectors multiplied on the right (M * v).
///
/// The view looks down +z; the projections map the near plane to clip z = -w and the far plane
/// to +w, so clip space keeps the frame's handedness and front faces wind clockwise on screen.
namespace render {

/// A 4x4 matrix; `m[column * 4 + row]`.
struct Matrix4 {
    std::array<float, 16> m{};

    static constexpr Matrix4 Identity() {
        Matrix4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float At(int row, int column) const { return m[Index(row, column)]; }
    constexpr void Set(int row, int column, float value) { m[Index(row, column)] = value; }

    constexpr Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    sum += At(row, k) * o.At(k, c);
                }
                r.Set(row, c, sum);
            }
        }
        return r;
    }

    constexpr engine::Vector4 operator*(const engine::Vector4& v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
                At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
                At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
    }

    /// The point with w = 1 through an affine matrix (the last row is ignored).
    constexpr engine::Vector3 MultiplyPoint(const engine::Vector3& p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }

    /// The translation column.
    constexpr engine::Vector3 Translation() const { return {m[12], m[13], m[14]}; }

private:
    static constexpr int Index(int row, int column) { return column * 4 + row; }
};

/// A 3x3 matrix (the normal matrix); `m[column * 3 + row]`.
struct Matrix3 {
    std::array<float, 9> m{};

    constexpr float At(int row, int column) const { return m[column * 3 + row]; }

    constexpr engine::Vector3 operator*(const engine::Vector3& v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
                At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }
};

/// Perspective projection: vertical field of view in degrees, aspect = width / height, clip
/// distances in world units. Out-of-range inputs are brought into range (aspect and near plane
/// positive, far plane beyond the near one, field of view within (0, 180)).
Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

/// Orthographic projection; `halfHeight` is half the vertical extent in world units.
Matrix4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

/// Object to world: scale first, then rotation, then translation.
Matrix4 TranslationRotationScale(const engine::Vector3& position,
                                 const engine::Quaternion& rotation, const engine::Vector3& scale);

/// World to view for a camera at `position` turned by `rotation` (its scale plays no part).
Matrix4 ViewFromPose(const engine::Vector3& position, const engine::Quaternion& rotation);

/// The inverse transpose of the upper 3x3 of `model`, which carries normals into world space;
/// empty when that part is singular (an object scaled to zero on some axis).
std::optional<Matrix3> NormalMatrix(const Matrix4& model);

} // namespace render
