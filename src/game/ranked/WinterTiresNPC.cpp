/*
 * Replaces a tyre's material once, at start.
 */
#include "game/ranked/WinterTiresNPC.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"

#include <string>

namespace game {

void WinterTiresNPC::Start() {
    // The flag is tested before the renderer is looked up, so where winter tyres are not wanted a
    // missing renderer logs no error.
    if (!wearsWinterTyres) {
        return;
    }
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) {
        log().Error("WinterTiresNPC: '" + gameObject().name() + "' has no mesh renderer");
        return;
    }
    renderer->SetSharedMaterial(WinterTires);
}

} // namespace game
