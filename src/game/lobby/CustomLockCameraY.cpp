/*
 * Reads back the position the rig has just set, swaps in the fixed height and writes it again, so
 * x and z still follow the rig.
 */
#include "game/lobby/CustomLockCameraY.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "kit/camera/FreeLookCamera.h"

namespace game {

void CustomLockCameraY::LateUpdate() {
    const auto* rig = gameObject().GetComponent<kit::camera::FreeLookCamera>();
    if (rig == nullptr || !rig->enabled() || !rig->follow) {
        return;
    }
    engine::Vector3 position = transform().position();
    position.y = m_YPosition;
    transform().SetPosition(position);
}

} // namespace game
