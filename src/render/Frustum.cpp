/*
 * Culls by bounding spheres: a mesh's vertices give a local sphere, the model matrix carries it
 * into the world, and the frustum tests it against six planes taken from the view-projection
 * matrix. The test errs toward showing, so a sphere near a corner may pass while out of view.
 */
#include "render/Frustum.h"

#include "render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

BoundingSphere EnclosingSphere(const std::vector<MeshVertex>& vertices) {
    if (vertices.empty()) {
        return {};
    }
    engine::Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::max()};
    // Starts from lowest(), since min() is the smallest positive float and would spoil a mesh with
    // only negative coordinates.
    engine::Vector3 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::lowest()};
    for (const MeshVertex& vertex : vertices) {
        low = engine::Vector3::Min(low, vertex.position);
        high = engine::Vector3::Max(high, vertex.position);
    }
    BoundingSphere sphere;
    // The centre is that of the bounding box, so the sphere holds every vertex but need not be the
    // smallest one.
    sphere.centre = 0.5f * (low + high);
    float farthest = 0.0f;
    for (const MeshVertex& vertex : vertices) {
        farthest = std::max(farthest, (vertex.position - sphere.centre).SqrMagnitude());
    }
    sphere.radius = std::sqrt(farthest);
    return sphere;
}

// The first three columns are the transformed axes, and the longest sets the scale: scales 1, 2
// and 3 turn a radius of 0.5 into 1.5.
BoundingSphere WorldSphere(const BoundingSphere& local, const Matrix4& model) {
    float scale = 0.0f;
    for (int column = 0; column < 3; ++column) {
        const engine::Vector3 axis{model.At(0, column), model.At(1, column), model.At(2, column)};
        scale = std::max(scale, axis.SqrMagnitude());
    }
    return {model.MultiplyPoint(local.centre), local.radius * std::sqrt(scale)};
}

Frustum::Frustum(const Matrix4& viewProjection) {
    // A point is inside when -w <= x, y, z <= w in clip space: each bound is a plane made of
    // the last row plus or minus another.
    const auto row = [&](int r) {
        return std::array<float, 4>{viewProjection.At(r, 0), viewProjection.At(r, 1),
                                    viewProjection.At(r, 2), viewProjection.At(r, 3)};
    };
    const std::array<float, 4> w = row(3);
    std::size_t next = 0;
    for (int r = 0; r < 3; ++r) {
        const std::array<float, 4> axis = row(r);
        for (const float sign : {1.0f, -1.0f}) {
            // For x, sign +1 gives w + x >= 0 and sign -1 gives w - x >= 0, with the normals
            // pointing inward.
            const engine::Vector3 normal{w[0] + sign * axis[0], w[1] + sign * axis[1],
                                         w[2] + sign * axis[2]};
            const float length = normal.Magnitude();
            const float offset = w[3] + sign * axis[3];
            // A degenerate plane (a broken projection) rejects nothing.
            planes_[next++] = length > 0.0f ? Plane{normal / length, offset / length}
                                            : Plane{engine::Vector3::Zero, 1.0f};
        }
    }
}

bool Frustum::MayShow(const BoundingSphere& sphere) const {
    return std::all_of(planes_.begin(), planes_.end(), [&](const Plane& plane) {
        // Dividing by the normal's length made this a true distance, comparable with the radius: a
        // centre 2 outside a plane passes with radius 3 and fails with radius 1.
        return engine::Vector3::Dot(plane.normal, sphere.centre) + plane.offset >= -sphere.radius;
    });
}

} // namespace render
