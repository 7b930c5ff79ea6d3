/*
 * Polls keyboard and controller each frame, turning presses into single camera steps and stick
 * tilt into a steady turn.
 */
#include "game/cameras/CameraInput.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/CarFPSCamera.h"

namespace game {

void CameraInput::Update() {
    CameraManager* cameras = manager.Get();
    if (cameras == nullptr) {
        return;
    }
    const engine::Input& input = engine().input();
    const engine::Gamepad pad = engine::ReadGamepad(input);
    const bool pressed = input.GetKeyDown(kSwitchKey) || (pad.camera && !padButtonHeld_);
    // Stored before the visibility check, so a button held while the switch is hidden does not
    // fire when it reappears.
    padButtonHeld_ = pad.camera;
    const engine::GameObject* button = switchButton.Get();
    if (pressed && (button == nullptr || button->activeInHierarchy())) {
        cameras->NextCam();
    }
    CarFPSCamera* cockpit = rig.Get();
    if (cockpit != nullptr && cameras->cockpitCurrent() &&
        (pad.lookX != 0.0f || pad.lookY != 0.0f)) {
        // The tilt sets a speed, hence the frame time: at 120 degrees per second, a 0.02 second
        // frame turns 2.4 degrees at full tilt.
        const float turn = stickDegreesPerSecond * engine().time().deltaTime();
        cockpit->MoveCamera(pad.lookX * turn, pad.lookY * turn);
    }
}

} // namespace game
