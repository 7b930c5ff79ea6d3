/*
 * Recomputes the offset from total game time instead of adding to it, so rounding does not build
 * up; start 0 and speed 0.5 give 1.5 after 3 seconds.
 */
#include "game/lobby/Parallax.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Image.h"

namespace game {

void Parallax::Update() {
    offset.x = start + engine().time().time() * speed;
    engine::Image* image = gameObject().GetComponent<engine::Image>();
    if (image == nullptr || image->material() == nullptr) {
        return;
    }
    image->material()->SetMainTextureOffset(offset);
}

} // namespace game
