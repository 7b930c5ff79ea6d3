// The drawing matrices against the engine's frame: what lands inside the view, how a pose
// inverts, and which way front faces wind once projected.

#include "render/Matrices.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using render::Matrix4;

Vector4 Clip(const Matrix4& m, const Vector3& p) {
    return m * Vector4(p, 1.0f);
}

bool InsideFrustum(const Vector4& c) {
    return c.w > 0.0f && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && std::fabs(c.z) <= c.w;
}

TEST(RenderMatrices, PerspectiveKeepsWhatIsInFrontOfTheCameraAndDropsTheRest) {
    // A camera 5 m behind the origin, looking down +z with a 60 degree field of view.
    const Matrix4 viewProjection = render::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f) *
                                   render::ViewFromPose({0.0f, 0.0f, -5.0f}, Quaternion::Identity);
    struct Case {
        Vector3 point;
        bool inside;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},    // straight ahead
        {{1.0f, 1.0f, 0.0f}, true},    // ahead, a little up and right
        {{0.0f, 0.0f, 94.0f}, true},   // just before the far plane
        {{0.0f, 0.0f, -10.0f}, false}, // behind the camera
        {{0.0f, 0.0f, -4.9f}, false},  // in front, but nearer than the near plane
        {{0.0f, 0.0f, 96.0f}, false},  // beyond the far plane
        {{0.0f, 4.0f, 0.0f}, false},   // above the 30 degree half angle (tan 30 * 5 = 2.9)
        {{4.5f, 0.0f, 0.0f}, true},    // the wider horizontal view still holds it
        {{5.5f, 0.0f, 0.0f}, false},   // but not this far out (2.9 * 16 / 9 = 5.1)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsideFrustum(Clip(viewProjection, c.point)), c.inside)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
    // The clip planes map to the ends of GL's depth range.
    const Vector4 atNear = Clip(viewProjection, {0.0f, 0.0f, -4.7f});
    const Vector4 atFar = Clip(viewProjection, {0.0f, 0.0f, 95.0f});
    EXPECT_NEAR(atNear.z / atNear.w, -1.0f, 1e-4f);
    EXPECT_NEAR(atFar.z / atFar.w, 1.0f, 1e-4f);
    // Right and up in the world are right and up on screen.
    EXPECT_GT(Clip(viewProjection, {1.0f, 0.0f, 0.0f}).x, 0.0f);
    EXPECT_GT(Clip(viewProjection, {0.0f, 1.0f, 0.0f}).y, 0.0f);
}

TEST(RenderMatrices, UnusableProjectionInputsStillGiveAFiniteMatrix) {
    for (const Matrix4& m : {render::Perspective(60.0f, 0.0f, 0.0f, 0.0f),
                             render::Perspective(NAN, -1.0f, -1.0f, 5.0f),
                             render::Orthographic(0.0f, NAN, 1.0f, 1.0f)}) {
        for (const float v : m.m) {
            EXPECT_TRUE(std::isfinite(v));
        }
    }
}

TEST(RenderMatrices, OrthographicMapsItsBoxOntoClipSpace) {
    const Matrix4 m = render::Orthographic(2.0f, 2.0f, 1.0f, 11.0f);
    const Vector4 corner = Clip(m, {4.0f, 2.0f, 11.0f});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-5f);
    EXPECT_NEAR(Clip(m, {0.0f, 0.0f, 1.0f}).z, -1.0f, 1e-5f);
    EXPECT_FALSE(InsideFrustum(Clip(m, {0.0f, 0.0f, 0.5f})));
}

TEST(RenderMatrices, ModelMatchesTheEngineWayOfPlacingPointsAndTheViewUndoesAPose) {
    const struct {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    } poses[] = {
        {{0.0f, 0.0f, 0.0f}, Quaternion::Identity, {1.0f, 1.0f, 1.0f}},
        {{1.0f, -2.0f, 3.0f}, Quaternion::Euler(30.0f, 45.0f, 10.0f), {2.0f, 0.5f, 3.0f}},
        {{-4.0f, 0.5f, 7.0f}, Quaternion::Euler(0.0f, 150.0f, 90.0f), {0.4f, 0.12f, 0.4f}},
    };
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {0.5f, -0.5f, 0.5f}, {1.0f, 2.0f, -3.0f}};
    for (const auto& pose : poses) {
        const Matrix4 model =
            render::TranslationRotationScale(pose.position, pose.rotation, pose.scale);
        for (const Vector3& p : points) {
            const Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
            EXPECT_TRUE(Vector3::ApproxEqual(model.MultiplyPoint(p), expected, 1e-4f));
        }
        // A camera placed with the same pose (scale aside) sees its own placement as identity.
        const Matrix4 undone =
            render::ViewFromPose(pose.position, pose.rotation) *
            render::TranslationRotationScale(pose.position, pose.rotation, Vector3::One);
        for (int i = 0; i < 16; ++i) {
            const auto k = static_cast<std::size_t>(i);
            EXPECT_NEAR(undone.m[k], Matrix4::Identity().m[k], 1e-5f);
        }
    }
    // A camera turned to look along +x sees a point 3 m along x straight ahead, 3 m away.
    const Vector3 seen = render::ViewFromPose(Vector3::Zero, Quaternion::Euler(0.0f, 90.0f, 0.0f))
                             .MultiplyPoint({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Vector3::ApproxEqual(seen, {0.0f, 0.0f, 3.0f}, 1e-5f));
}

TEST(RenderMatrices, NormalMatrixKeepsNormalsPerpendicularUnderUnevenScale) {
    const Matrix4 model = render::TranslationRotationScale(
        {1.0f, 2.0f, 3.0f}, Quaternion::Euler(20.0f, 70.0f, -30.0f), {4.0f, 0.25f, 1.0f});
    const Vector3 normal = Vector3{1.0f, 1.0f, 0.0f}.Normalized();
    const Vector3 tangent{1.0f, -1.0f, 0.0f}; // lies in the surface that `normal` faces off
    const std::optional<render::Matrix3> normals = render::NormalMatrix(model);
    ASSERT_TRUE(normals.has_value());
    const Vector3 worldTangent = model.MultiplyPoint(tangent) - model.MultiplyPoint(Vector3::Zero);
    EXPECT_NEAR(Vector3::Dot(*normals * normal, worldTangent), 0.0f, 1e-4f);

    const Matrix4 flat =
        render::TranslationRotationScale(Vector3::Zero, Quaternion::Identity, {1.0f, 0.0f, 1.0f});
    EXPECT_FALSE(render::NormalMatrix(flat).has_value());
    // Tiny is not flat: a 1 cm object still has normals.
    const Matrix4 tiny = render::TranslationRotationScale(Vector3::Zero, Quaternion::Identity,
                                                          {0.01f, 0.01f, 0.01f});
    EXPECT_TRUE(render::NormalMatrix(tiny).has_value());
}

TEST(RenderMatrices, FrontFacesWindClockwiseOnScreen) {
    // A triangle facing the camera: in the engine's frame Cross(b - a, c - a) is its outward
    // normal, here toward the camera (-z).
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{0.0f, 1.0f, 0.0f};
    const Vector3 c{1.0f, 0.0f, 0.0f};
    ASSERT_LT(Vector3::Cross(b - a, c - a).z, 0.0f);
    const Matrix4 viewProjection = render::Perspective(60.0f, 1.0f, 0.3f, 100.0f) *
                                   render::ViewFromPose({0.3f, 0.2f, -5.0f}, Quaternion::Identity);
    const auto screen = [&](const Vector3& p) {
        const Vector4 clip = Clip(viewProjection, p);
        return engine::Vector2{clip.x / clip.w, clip.y / clip.w};
    };
    const engine::Vector2 sa = screen(a), sb = screen(b), sc = screen(c);
    const float signedArea = (sb.x - sa.x) * (sc.y - sa.y) - (sc.x - sa.x) * (sb.y - sa.y);
    EXPECT_LT(signedArea, 0.0f); // clockwise, which is what the renderer culls by
}

} // namespace
