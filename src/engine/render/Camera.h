#pragma once

#include "engine/object/Component.h"

#include <string_view>

namespace engine {

class Engine;

/// A view into the scene. Only enabled cameras of active objects draw; when several do, lower
/// `depth` draws first (higher depth ends up on top).
class Camera final : public Component {
public:
    /// The tag that marks the main camera.
    static constexpr std::string_view kMainCameraTag = "MainCamera";
    static constexpr float kMinFieldOfView = 1e-5f;
    static constexpr float kMaxFieldOfView = 179.0f;

    Camera() = default;

    /// Vertical field of view in degrees, clamped to [1e-5, 179]; non-finite values are refused.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);

    /// Orthographic instead of perspective projection.
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    /// Half the vertical extent of an orthographic view, in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    /// Distances of the near and far clip planes from the camera, in world units.
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }

    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    /// The main camera: the first (in creation order) enabled camera of an active object tagged
    /// "MainCamera"; when there is none, the first enabled camera of an active object; else null.
    /// Cheap: it looks only at the enabled cameras, not at every object.
    static Camera* Main(Engine& engine);

private:
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
};

} // namespace engine
