#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace Tarvix::Drone {

/// The drone module's drag-to-look area. Each drag event leaves the negated pointer movement
/// (screen pixels) in `_drag`, replacing one not yet gathered; every frame adds it to
/// `dragDelta`, which its reader takes and sets back to zero.
class DragPanel final : public engine::Selectable {
public:
    engine::Vector2 dragDelta;
    engine::Vector2 _drag;

    void OnDrag(const engine::PointerEvent& event) override;
    void Update() override;
};

} // namespace Tarvix::Drone
