/*
 * Gathers drags in two stages, per event and per frame, dropping non-finite movements that would
 * otherwise spoil the running sum.
 */
#include "game/drone/tarvix/DragPanel.h"

#include "engine/ui/PointerEvent.h"

#include <cmath>

namespace Tarvix::Drone {

void DragPanel::OnDrag(const engine::PointerEvent& event) {
    if (std::isfinite(event.delta.x) && std::isfinite(event.delta.y)) {
        _drag = -event.delta;
    }
}

void DragPanel::Update() {
    dragDelta += _drag;
    _drag = engine::Vector2::Zero;
}

} // namespace Tarvix::Drone
