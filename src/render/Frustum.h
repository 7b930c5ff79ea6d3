#pragma once

#include "engine/math/Vector3.h"
#include "render/Matrices.h"

#include <array>
#include <vector>

namespace render {

struct MeshVertex;

/// A ball that holds every point of a mesh (or of a drawn item, in world space).
struct BoundingSphere {
    engine::Vector3 centre;
    float radius = 0.0f;
};

/// The ball around the box that bounds `vertices` (a zero ball at the origin for none).
BoundingSphere EnclosingSphere(const std::vector<MeshVertex>& vertices);

/// `local` carried through an object-to-world matrix: its centre moved, its radius grown by the
/// matrix's largest axis scale, so that a rotated or unevenly scaled mesh stays inside it.
BoundingSphere WorldSphere(const BoundingSphere& local, const Matrix4& model);

/// The six planes of a camera's view volume, taken from its view-projection matrix (either
/// projection), for telling what cannot show on screen.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);

    /// False only when the ball lies wholly outside one of the planes (it may still be outside
    /// near a corner; that costs a draw, never a missing one).
    bool MayShow(const BoundingSphere& sphere) const;

private:
    struct Plane {
        engine::Vector3 normal; ///< unit length, pointing into the volume
        float offset = 0.0f;
    };

    std::array<Plane, 6> planes_;
};

} // namespace render
