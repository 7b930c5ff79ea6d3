#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "render/Matrices.h"
#include "render/MeshLibrary.h"
#include "render/ShadowFit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Engine;
class Log;
class MeshRegistry;
class MeshRenderer;
class Transform;
} // namespace engine

namespace render {

/// One draw: a sub-mesh of a shape in a colour at a place in the world.
struct DrawItem {
    /// Object to world.
    Matrix4 model;
    /// Carries the mesh's normals into world space.
    Matrix3 normalMatrix;
    /// The material's main colour (alpha below 1 draws see-through).
    engine::Color color;
    /// How the material answers light.
    engine::Material::Surface surface;
    /// The material's own glow (black for none).
    engine::Color emission = engine::Color::Black;
    /// The mesh's id in the walk's `library()`.
    int mesh = static_cast<int>(MeshKind::Box);
    /// The id of a lighter build of the same model, drawn instead far from the camera; -1 for
    /// none.
    int lighterMesh = -1;
    std::uint8_t subMesh = 0;
    /// Squared distance from the camera: to the object's origin for a see-through item, to the
    /// nearest point of its mesh's bounding ball for an opaque one (0 from inside it).
    float cameraDistanceSqr = 0.0f;
    /// Radius of its mesh's bounding ball in the world (set with the distance).
    float radius = 0.0f;
    /// The renderer this came from; valid until the scene changes.
    const engine::MeshRenderer* renderer = nullptr;
};

/// A light the frame is lit by.
struct LightItem {
    engine::LightType type = engine::LightType::Directional;
    /// The light's colour times its intensity.
    engine::Color color;
    engine::Vector3 position;
    /// The way the light travels (its transform's forward), unit length.
    engine::Vector3 direction;
    /// Reach of a point or spot light in world units.
    float range = 10.0f;
    /// Full cone angle of a spot light in degrees.
    float spotAngle = 30.0f;
};

/// The camera the frame is drawn through.
struct CameraView {
    /// False when the scene has no enabled camera on an active object (nothing is drawn).
    bool found = false;
    engine::Vector3 position;
    engine::Quaternion rotation;
    Matrix4 view = Matrix4::Identity();
    Matrix4 projection = Matrix4::Identity();
    Matrix4 viewProjection = Matrix4::Identity();
    bool orthographic = false;
    /// Tangents of half the vertical and horizontal fields of view (0 when orthographic).
    float tanHalfHeight = 0.0f;
    float tanHalfWidth = 0.0f;
    /// Distance of the far clipping plane, where the haze is complete.
    float farPlane = 1000.0f;
};

/// What a walk collects beyond the camera's view, set by the quality level.
struct WalkOptions {
    /// Share of the camera's far plane drawn (0 to 1): the haze then ends nearer too.
    float drawDistance = 1.0f;
    /// How far from the camera the sun's shadow reaches, in world units; 0 for no shadow.
    float shadowDistance = 0.0f;
    /// Side of the shadow map in texels.
    int shadowResolution = 0;
    /// The quality level drawn: renderers of a higher `detailLevel` are left out.
    int qualityLevel = engine::QualitySettings::kLevelCount - 1;
    /// Beyond this distance from the camera a model with a lighter build is drawn in it; 0 (or
    /// less) never.
    float lighterModelDistance = 0.0f;
};

/// Walks the engine's scene once per frame and collects what to draw: the main camera, the
/// enabled lights, and a draw item for every sub-mesh of every enabled MeshRenderer on an active
/// object whose mesh may show through the camera (its bounding ball meets the view volume) and
/// whose detail level the quality level draws. A model with a lighter build is drawn in it
/// beyond the options' distance.
/// Pure CPU work; the GL side only submits what this collects.
///
/// Once warm (the scene's counts seen once), a walk allocates nothing: the lists are kept and
/// refilled.
class SceneWalk {
public:
    /// Drawn for a renderer slot without a material (a light grey).
    static constexpr engine::Color kNoMaterialColor{0.8f, 0.8f, 0.8f, 1.0f};

    SceneWalk() = default;

    /// Collects the frame; `aspect` is the viewport's width over its height.
    void Collect(engine::Engine& engine, float aspect, const WalkOptions& options = {});

    const CameraView& camera() const { return camera_; }
    /// Opaque items, nearest first (in scene order without a camera).
    const std::vector<DrawItem>& opaque() const { return opaque_; }
    /// See-through items (alpha below 1), farthest first.
    const std::vector<DrawItem>& transparent() const { return transparent_; }
    /// The scene's enabled lights of active objects; when it has none, one key light from
    /// above and behind the camera so that an unlit scene still reads as 3D.
    const std::vector<LightItem>& lights() const { return lights_; }
    /// Whether `lights()` holds the stand-in key light.
    bool usesDefaultLight() const { return usesDefaultLight_; }
    /// Index in `lights()` of the sun: the first directional light, which alone casts shadows
    /// and lights the sky; -1 when there is none.
    int sun() const { return sun_; }
    /// The sun's shadow map for this frame.
    const ShadowView& shadow() const { return shadow_; }
    /// Opaque items of renderers that cast shadows that may throw one into the map (in the
    /// map's volume), whether the camera sees them or not; empty while `shadow()` is inactive.
    const std::vector<DrawItem>& casters() const { return casters_; }
    /// Scene objects visited (active ones) in the last walk.
    int visitedObjects() const { return visitedObjects_; }
    /// Items left out of the last walk's lists as wholly outside the camera's view.
    int culledItems() const { return culledItems_; }
    /// The meshes the items refer to; it grows when a walk meets a model for the first time.
    const MeshLibrary& library() const { return library_; }

private:
    void Visit(const engine::Transform& node, const Matrix4& parentWorld);
    void AddRenderer(const engine::MeshRenderer& renderer, const Matrix4& world);
    void AddLight(const engine::Light& light);
    MeshLibrary::Lookup Resolve(const std::string& meshName);
    void FindCamera(engine::Engine& engine, float aspect, float drawDistance);
    void FindSun();
    /// Keeps the opaque items inside the shadow map's volume as casters.
    void CollectCasters();
    /// Drops the items outside the camera's view and puts the rest in drawing order.
    void ArrangeForCamera();

    CameraView camera_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<LightItem> lights_;
    std::vector<DrawItem> casters_;
    ShadowView shadow_;
    int sun_ = -1;
    std::vector<engine::Camera*> cameras_;
    MeshLibrary library_;
    engine::Log* log_ = nullptr;
    const engine::MeshRegistry* registry_ = nullptr;
    bool usesDefaultLight_ = false;
    int visitedObjects_ = 0;
    int culledItems_ = 0;
    int qualityLevel_ = 0;
    float lighterModelDistance_ = 0.0f;
};

} // namespace render
