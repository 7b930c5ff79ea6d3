/*
 * Works out a camera's place afresh in each late frame: the rest position, then the obstacle's hit
 * point if there is one, then the turn toward the player.
 */
#include "game/cameras/MyForCamera.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "game/cameras/ViewBlock.h"
#include "kit/TagsAndLayers.h"

#include <optional>

namespace game {

void MyForCamera::Start() {
    engine::GameObject* player = engine().FindWithTag(kit::tag::kPlayer);
    target = player != nullptr ? &player->transform() : nullptr;
    rest_ = transform().localPosition();
}

void MyForCamera::LateUpdate() {
    const engine::Transform* player = target.Get();
    if (player == nullptr) {
        return;
    }
    engine::Transform& self = transform();
    // Returning to rest first undoes the last pull-in; otherwise the test would run only to the
    // shortened place and the camera would stay close.
    self.SetLocalPosition(rest_);
    const engine::Vector3 at = player->drawnPosition();
    if (const std::optional<engine::Vector3> hit =
            FirstObstacle(engine(), at, self.position(), maskObstacles, *player)) {
        self.SetPosition(*hit);
    }
    self.LookAt(at);
}

} // namespace game
