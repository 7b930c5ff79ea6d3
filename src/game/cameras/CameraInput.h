#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class CameraManager;
class CarFPSCamera;

/// The keyboard's and the game controller's way to the cameras: the C key and the controller's
/// camera button step to the next camera, as the switch button does, and only while that button
/// is there to press (not in photo mode, not with the interface hidden); the right stick looks
/// around in the cockpit through `CarFPSCamera::MoveCamera`.
class CameraInput final : public engine::Component {
public:
    static constexpr std::string_view kSwitchKey = "c";

    engine::Ref<CameraManager> manager;
    engine::Ref<CarFPSCamera> rig;
    /// The on-screen switch button whose presence the key and the controller's button follow.
    engine::Ref<engine::GameObject> switchButton;
    /// Degrees per second the view turns with the stick all the way over.
    float stickDegreesPerSecond = 120.0f;

    void Update() override;

private:
    bool padButtonHeld_ = false;
};

} // namespace game
