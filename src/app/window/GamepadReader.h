#pragma once

#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class Input;
}

namespace app::window {

/// The game controllers plugged in, reported to the engine's input as the pad's axes (see
/// `engine::Gamepad`). Every controller SDL knows a layout for is opened as it arrives and closed
/// as it goes; with several, each axis takes the strongest of them.
///
/// The layout, by SDL's names for a controller's parts:
/// - steering: the left stick, across;
/// - throttle: the right trigger; brake (and reverse at a standstill): the left trigger;
/// - handbrake: the A button (the bottom face button) or the right shoulder button.
class GamepadReader {
public:
    explicit GamepadReader(engine::Input& input) : input_(input) {}
    ~GamepadReader() { CloseAll(); }
    GamepadReader(const GamepadReader&) = delete;
    GamepadReader& operator=(const GamepadReader&) = delete;

    /// Takes a controller event: a controller added or removed, a stick, trigger or button
    /// moved. Returns false, doing nothing, for any other event.
    bool Handle(const SDL_Event& event);
    /// Reports the controllers at rest (the window lost the focus: their releases would go to
    /// another window) until the next controller event, or `Refresh`. With no controller open
    /// the pad's axes are left as they are.
    void Release();
    /// Reports the controllers as they stand now (at rest when none is open).
    void Refresh();
    /// Closes every controller and reports them at rest; call before SDL shuts down.
    void CloseAll();

    int connected() const { return static_cast<int>(pads_.size()); }

private:
    engine::Input& input_;
    // Open controllers by SDL's instance id (an SDL_JoystickID).
    std::map<std::int32_t, _SDL_GameController*> pads_;
};

} // namespace app::window
