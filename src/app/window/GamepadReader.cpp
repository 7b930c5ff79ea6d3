#include "app/window/GamepadReader.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace app::window {

namespace {

// A stick or trigger as a fraction of its travel (SDL reports -32768 .. 32767).
float Travel(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f,
                      1.0f);
}

bool Held(SDL_GameController* pad, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(pad, button) != 0;
}

} // namespace

bool GamepadReader::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here; the other events name the opened instance.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (!pads_.emplace(id, pad).second) {
                SDL_GameControllerClose(pad); // already open: SDL counts each open
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto found = pads_.find(event.cdevice.which); found != pads_.end()) {
            SDL_GameControllerClose(found->second);
            pads_.erase(found);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        break;
    default:
        return false;
    }
    Refresh();
    return true;
}

void GamepadReader::Refresh() {
    engine::Gamepad strongest;
    // The left stick along, for the on-screen joystick; SDL counts a stick's y downward.
    float leftY = 0.0f;
    const auto stronger = [](float& held, float travel) {
        if (std::abs(travel) > std::abs(held)) {
            held = travel;
        }
    };
    for (const auto& [id, pad] : pads_) {
        stronger(leftY, -Travel(pad, SDL_CONTROLLER_AXIS_LEFTY));
        stronger(strongest.steer, Travel(pad, SDL_CONTROLLER_AXIS_LEFTX));
        strongest.throttle =
            std::max(strongest.throttle, Travel(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        strongest.brake = std::max(strongest.brake, Travel(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        if (Held(pad, SDL_CONTROLLER_BUTTON_A) || Held(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) {
            strongest.handbrake = true;
        }
        // SDL's stick reads down as positive; the look axis reads up as positive.
        const float lookX = Travel(pad, SDL_CONTROLLER_AXIS_RIGHTX);
        const float lookY = -Travel(pad, SDL_CONTROLLER_AXIS_RIGHTY);
        if (std::abs(lookX) + std::abs(lookY) >
            std::abs(strongest.lookX) + std::abs(strongest.lookY)) {
            strongest.lookX = lookX;
            strongest.lookY = lookY;
        }
        strongest.camera = strongest.camera || Held(pad, SDL_CONTROLLER_BUTTON_Y);
    }
    input_.SetAxis(engine::Gamepad::kSteerAxis, strongest.steer);
    input_.SetAxis(engine::Gamepad::kThrottleAxis, strongest.throttle);
    input_.SetAxis(engine::Gamepad::kBrakeAxis, strongest.brake);
    input_.SetAxis(engine::Gamepad::kHandbrakeAxis, strongest.handbrake ? 1.0f : 0.0f);
    input_.SetAxis(engine::Gamepad::kLookXAxis, strongest.lookX);
    input_.SetAxis(engine::Gamepad::kLookYAxis, strongest.lookY);
    input_.SetAxis(engine::Gamepad::kCameraAxis, strongest.camera ? 1.0f : 0.0f);
    input_.SetAxis(engine::Gamepad::kLeftStickY, leftY);
}

void GamepadReader::Release() {
    // Without a controller the axes are left to whoever else sets them (a playtest script).
    if (pads_.empty()) {
        return;
    }
    for (std::string_view axis :
         {engine::Gamepad::kSteerAxis, engine::Gamepad::kThrottleAxis, engine::Gamepad::kBrakeAxis,
          engine::Gamepad::kHandbrakeAxis, engine::Gamepad::kLookXAxis, engine::Gamepad::kLookYAxis,
          engine::Gamepad::kCameraAxis, engine::Gamepad::kLeftStickY}) {
        input_.SetAxis(axis, 0.0f);
    }
}

void GamepadReader::CloseAll() {
    Release();
    for (const auto& [id, pad] : pads_) {
        SDL_GameControllerClose(pad);
    }
    pads_.clear();
}

} // namespace app::window
