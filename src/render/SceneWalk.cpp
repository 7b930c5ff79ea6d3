#include "render/SceneWalk.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <typeinfo>

namespace render {

namespace {

// The stand-in key light when a scene has none: down 35 degrees and from the camera's left.
const engine::Quaternion kDefaultLightTurn = engine::Quaternion::Euler(35.0f, 30.0f, 0.0f);

// Below this alpha an item shows nothing and is not drawn at all.
constexpr float kInvisibleAlpha = 1e-3f;

// Every pose the renderer reads comes through these two, so that a change in how poses are
// read (an interpolated pose between physics steps) is made in one place.
// A moving body is drawn where it is between its last two physics steps, not where the last
// step left it.
Matrix4 LocalMatrix(const engine::Transform& node) {
    return TranslationRotationScale(node.drawnLocalPosition(), node.drawnLocalRotation(),
                                    node.localScale());
}

struct WorldPose {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

WorldPose PoseOf(const engine::Transform& node) {
    return {node.position(), node.rotation().Normalized()};
}

} // namespace

void SceneWalk::Collect(engine::Engine& engine, float aspect, const WalkOptions& options) {
    log_ = &engine.log();
    registry_ = &engine.meshes();
    qualityLevel_ = options.qualityLevel;
    lighterModelDistance_ = options.lighterModelDistance;
    opaque_.clear();
    transparent_.clear();
    lights_.clear();
    casters_.clear();
    cameras_.clear();
    shadow_ = ShadowView{};
    sun_ = -1;
    usesDefaultLight_ = false;
    visitedObjects_ = 0;
    culledItems_ = 0;

    const Matrix4 identity = Matrix4::Identity();
    for (const engine::Transform* root : engine.roots()) {
        Visit(*root, identity);
    }
    FindCamera(engine, aspect, options.drawDistance);

    if (lights_.empty()) {
        const engine::Quaternion turn = camera_.found
                                            ? camera_.rotation * kDefaultLightTurn
                                            : engine::Quaternion::Euler(50.0f, -30.0f, 0.0f);
        LightItem key;
        key.type = engine::LightType::Directional;
        key.color = engine::Color::White;
        key.direction = (turn * engine::Vector3::Forward).Normalized();
        lights_.push_back(key);
        usesDefaultLight_ = true;
    }
    FindSun();
    if (sun_ >= 0) {
        shadow_ = FitSunShadow(camera_, lights_[static_cast<std::size_t>(sun_)].direction,
                               options.shadowDistance, options.shadowResolution);
    }
    if (camera_.found) {
        CollectCasters();
        ArrangeForCamera();
    }
}

void SceneWalk::FindSun() {
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        if (lights_[i].type == engine::LightType::Directional) {
            sun_ = static_cast<int>(i);
            return;
        }
    }
}

void SceneWalk::CollectCasters() {
    if (!shadow_.active) {
        return;
    }
    const Frustum volume(shadow_.viewProjection);
    for (const DrawItem& item : opaque_) {
        if (item.renderer->castShadows() &&
            volume.MayShow(WorldSphere(library_.bounds(item.mesh), item.model))) {
            casters_.push_back(item);
        }
    }
}

void SceneWalk::Visit(const engine::Transform& node, const Matrix4& parentWorld) {
    const engine::GameObject& object = node.gameObject();
    // Walking from the roots, an object's own flag is enough: a hidden parent ends the branch.
    if (!object.activeSelf()) {
        return;
    }
    ++visitedObjects_;
    const Matrix4 world = parentWorld * LocalMatrix(node);

    // The drawn types are final, so an exact type match stands in for a cast per component.
    for (const auto& component : object.components()) {
        const std::type_info& type = typeid(*component);
        if (type == typeid(engine::MeshRenderer)) {
            if (component->enabled()) {
                AddRenderer(static_cast<const engine::MeshRenderer&>(*component), world);
            }
        } else if (type == typeid(engine::Light)) {
            if (component->enabled()) {
                AddLight(static_cast<const engine::Light&>(*component));
            }
        } else if (type == typeid(engine::Camera)) {
            if (component->enabled()) {
                cameras_.push_back(static_cast<engine::Camera*>(component.get()));
            }
        }
    }

    for (const engine::Transform* child : node.children()) {
        Visit(*child, world);
    }
}

void SceneWalk::AddRenderer(const engine::MeshRenderer& renderer, const Matrix4& world) {
    if (renderer.mesh().empty() || renderer.detailLevel() > qualityLevel_) {
        return;
    }
    const std::optional<Matrix3> normals = NormalMatrix(world);
    if (!normals) {
        return; // scaled flat to nothing: no surface to draw
    }
    const MeshLibrary::Lookup lookup = Resolve(renderer.mesh());
    const int mesh = lookup.id;
    const auto& materials = renderer.sharedMaterials();
    const auto subMeshes = static_cast<int>(library_.mesh(mesh).subMeshes.size());
    for (int s = 0; s < subMeshes; ++s) {
        engine::Color color = kNoMaterialColor;
        engine::Material::Surface surface;
        engine::Color emission = engine::Color::Black;
        if (!materials.empty()) {
            const std::size_t slot = std::min(static_cast<std::size_t>(s), materials.size() - 1);
            if (const engine::Material* material = materials[slot].get()) {
                color = material->color() * material->textureColor();
                surface = material->surface();
                emission = material->emission();
            }
        }
        if (color.a < kInvisibleAlpha) {
            continue;
        }
        DrawItem item;
        item.model = world;
        item.normalMatrix = *normals;
        item.color = color;
        item.surface = surface;
        item.emission = emission;
        item.mesh = mesh;
        item.lighterMesh = lookup.lighter;
        item.subMesh = static_cast<std::uint8_t>(s);
        item.renderer = &renderer;
        (color.a < 1.0f ? transparent_ : opaque_).push_back(item);
    }
}

void SceneWalk::ArrangeForCamera() {
    const Frustum frustum(camera_.viewProjection);
    // Keeps the items that may show, each with its squared distance to the camera: from the
    // nearest point of its ball for an opaque one, from its origin for a see-through one.
    const auto keepSeen = [&](std::vector<DrawItem>& items, bool fromBall) {
        std::size_t kept = 0;
        for (DrawItem& item : items) {
            const BoundingSphere sphere = WorldSphere(library_.bounds(item.mesh), item.model);
            if (!frustum.MayShow(sphere)) {
                continue;
            }
            item.radius = sphere.radius;
            if (fromBall) {
                const float gap =
                    std::max(0.0f, (sphere.centre - camera_.position).Magnitude() - sphere.radius);
                item.cameraDistanceSqr = gap * gap;
            } else {
                item.cameraDistanceSqr =
                    (item.model.Translation() - camera_.position).SqrMagnitude();
            }
            if (item.lighterMesh >= 0 && lighterModelDistance_ > 0.0f &&
                item.cameraDistanceSqr > lighterModelDistance_ * lighterModelDistance_) {
                item.mesh = item.lighterMesh;
            }
            items[kept++] = item;
        }
        culledItems_ += static_cast<int>(items.size() - kept);
        items.resize(kept);
    };
    keepSeen(opaque_, true);
    keepSeen(transparent_, false);

    // Nearest first, so that the depth test spares the shading of what they hide (the
    // rasteriser may be the CPU); of the items the camera stands inside, the smaller first (a
    // wood before the ground it stands on).
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.cameraDistanceSqr != b.cameraDistanceSqr
                   ? a.cameraDistanceSqr < b.cameraDistanceSqr
                   : a.radius < b.radius;
    });
    // Farthest first, so nearer glass blends over what lies behind it; std::sort works in
    // place (no buffer, unlike a stable sort).
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.cameraDistanceSqr > b.cameraDistanceSqr;
    });
}

void SceneWalk::AddLight(const engine::Light& light) {
    const WorldPose pose = PoseOf(light.transform());
    LightItem item;
    item.type = light.type();
    item.color = light.color() * light.intensity();
    item.position = pose.position;
    item.direction = (pose.rotation * engine::Vector3::Forward).Normalized();
    item.range = light.range();
    item.spotAngle = light.spotAngle();
    lights_.push_back(item);
}

MeshLibrary::Lookup SceneWalk::Resolve(const std::string& meshName) {
    const MeshLibrary::Lookup lookup = library_.Find(meshName, registry_);
    if (!lookup.known && lookup.firstTime && log_ != nullptr) {
        log_->Warning("Renderer: no mesh named \"" + meshName + "\"; drawing a box instead");
    }
    return lookup;
}

void SceneWalk::FindCamera(engine::Engine& engine, float aspect, float drawDistance) {
    camera_ = CameraView{};
    engine::Camera* camera = nullptr;
    if (cameras_.size() == 1) {
        // The only candidate is the main camera whatever its tag; this spares the engine's own
        // search, which builds a list every call.
        camera = cameras_.front();
    } else if (cameras_.size() > 1) {
        camera = engine::Camera::Main(engine);
    }
    if (camera == nullptr) {
        return;
    }
    const WorldPose pose = PoseOf(camera->transform());
    // The quality level may draw less far than the camera sees; the far plane comes in, so the
    // haze and the culling come in with it.
    const float share = std::isfinite(drawDistance) ? std::clamp(drawDistance, 0.05f, 1.0f) : 1.0f;
    const float farPlane = std::max(camera->farClipPlane() * share, camera->nearClipPlane() * 2.0f);
    camera_.found = true;
    camera_.farPlane = farPlane;
    camera_.position = pose.position;
    camera_.rotation = pose.rotation;
    camera_.orthographic = camera->orthographic();
    camera_.view = ViewFromPose(camera_.position, camera_.rotation);
    if (camera_.orthographic) {
        camera_.projection =
            Orthographic(camera->orthographicSize(), aspect, camera->nearClipPlane(), farPlane);
    } else {
        camera_.projection =
            Perspective(camera->fieldOfView(), aspect, camera->nearClipPlane(), farPlane);
        camera_.tanHalfHeight = std::tan(0.5f * camera->fieldOfView() * engine::Mathf::Deg2Rad);
        camera_.tanHalfWidth = camera_.tanHalfHeight * (aspect > 0.0f ? aspect : 1.0f);
    }
    camera_.viewProjection = camera_.projection * camera_.view;
}

} // namespace render
