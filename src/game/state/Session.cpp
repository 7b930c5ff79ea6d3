/*
 * Looks the session up by type among the engine's services.
 */
#include "game/state/Session.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"

namespace game::state {

Session& Session::Of(engine::Engine& engine) {
    return engine.services().Get<Session>();
}

} // namespace game::state
