#include "game/effects/WheelSkid.h"

#include "game/state/Session.h"

namespace game {

float& WheelSkid::s_density(engine::Engine& engine) {
    return state::Session::Of(engine).s_density;
}

bool& WheelSkid::s_skidmarks(engine::Engine& engine) {
    return state::Session::Of(engine).s_skidmarks;
}

} // namespace game
