#include "game/ranked/PlayerCarLayer.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "kit/TagsAndLayers.h"

#include <vector>

namespace game {

void PlayerCarLayer::Start() {
    engine::GameObject* car = engine().FindWithTag(kit::tag::kPlayer, true);
    if (car == nullptr) {
        log().Warning("PlayerCarLayer: the scene has no car tagged \"Player\"");
        return;
    }
    // Every collider of the car may sit on a child (body, cabin, wheels), and it is the
    // collider's own object whose layer a trigger sees.
    std::vector<engine::Transform*> pending{&car->transform()};
    while (!pending.empty()) {
        engine::Transform* node = pending.back();
        pending.pop_back();
        node->gameObject().SetLayer(layer);
        for (engine::Transform* child : node->children()) {
            pending.push_back(child);
        }
    }
}

} // namespace game
