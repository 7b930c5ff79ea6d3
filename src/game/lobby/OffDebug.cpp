#include "game/lobby/OffDebug.h"

#include "engine/log/Log.h"

namespace game {

void OffDebug::Start() {
    // The last line anyone reading the log sees explains why it ends here.
    log().Info("Debug log switched off");
    log().SetEnabled(false);
}

} // namespace game
