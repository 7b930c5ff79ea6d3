#pragma once

#include "engine/object/Component.h"

namespace game {

/// An extension of the camera rig that holds a virtual camera at a fixed height.
///
/// The rig's free-look camera places and aims its object in its after-frame step; this runs
/// after it (a later execution order) on the same object and replaces only the height of the
/// placed position. The aim the rig computed from the unpinned position is kept, as a hook
/// after the rig's last stage would keep it. The rig has no stages of its own (body, aim, noise
/// are one step), so there is nothing to hook between them. Without an enabled free-look
/// camera with a follow target on its object (a rig that placed nothing) it does nothing.
class CustomLockCameraY final : public engine::Component {
public:
    /// After the free-look camera's after-frame step.
    static constexpr int kExecutionOrder = 100;

    /// World height, in metres, at which the camera is held.
    float m_YPosition = 10.0f;

    void LateUpdate() override;
};

} // namespace game
