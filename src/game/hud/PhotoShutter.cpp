/*
 * Turns a key press or button call into a request flag on the shared PhotoDesk service, which the
 * window reads later.
 */
#include "game/hud/PhotoShutter.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"

namespace game {

PhotoDesk& PhotoShutter::Desk(engine::Engine& engine) {
    return engine.services().Get<PhotoDesk>();
}

void PhotoShutter::TakePhoto() {
    PhotoDesk& desk = Desk(engine());
    // Returning before the flag is set keeps a request from staying pending with no window to take
    // it.
    if (!desk.window) {
        engine().log().Warning("Photo: photos need the window; this run has none, so no picture "
                               "was taken");
        return;
    }
    desk.asked = true;
}

void PhotoShutter::Update() {
    if (engine().input().GetKeyDown(kKey)) {
        TakePhoto();
    }
}

} // namespace game
