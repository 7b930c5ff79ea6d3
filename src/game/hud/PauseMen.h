#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "game/lobby/MarkerList.h"
#include "game/lobby/ResumablePause.h"

#include <string>

namespace engine {
class GameObject;
class Routine;
} // namespace engine

namespace game {

/// The pause menu of a driving scene: the pause overlay (pause, resume, close, retry, exit),
/// the driving options the player may change while driving (control scheme "ControllType",
/// throttle style "GasType", physics preset "FType"), the two gauges ("speedometer",
/// "tahometer": 1 = hidden) and a mode that hides the on-screen interface for screenshots.
///
/// Every public operation is bound to a button of the scene. A missing scene reference is
/// skipped; a list too short for the entry an operation needs stops it with an error line.
class PauseMen final : public engine::Component, public ResumablePause {
public:
    /// Highlight marks of control schemes 0, 1 and 2 (entry index = scheme id).
    ObjectList zelsForControll;
    /// Highlight marks of physics presets 0 and 1.
    ObjectList zelsForPhysics;
    /// The two throttle controls; when unset, those of the active car's on-screen controls.
    engine::Ref<engine::GameObject> GasDefault;
    engine::Ref<engine::GameObject> GasAnalog;
    /// Highlight marks of throttle styles 0 and 1.
    engine::Ref<engine::GameObject> zelForGas0;
    engine::Ref<engine::GameObject> zelForGas1;
    /// The pause overlay.
    engine::Ref<engine::GameObject> PauseMenu;
    /// The loading overlay, shown while a scene load is pending.
    engine::Ref<engine::GameObject> loading;
    /// The scene `Exit` loads.
    std::string garageName = "Garage";
    /// Scaled game seconds after the scene starts before pausing also freezes time and sound.
    float fadeTime = 3.0f;
    /// The on-screen interface; entries 0 and 1 are hidden while the overlay is open.
    ObjectList buttons;
    /// Shown exactly while the interface is hidden by `ScritInterface`.
    engine::Ref<engine::GameObject> voidButton;
    /// The two gauges.
    engine::Ref<engine::GameObject> speedometer;
    engine::Ref<engine::GameObject> tahometer;

    /// False until `fadeTime` seconds of game time have passed since the scene started.
    bool started() const { return started_; }

    void Start() override;

    /// Opens the overlay; once `started`, also silences the scene and freezes time.
    void Pause();
    /// Shows the loading overlay, restores sound and time and closes the overlay; the
    /// interface stays hidden, as a scene load follows.
    void Resume() override;
    /// Closes the overlay back to driving: sound, time and interface entries 0 and 1 return.
    void krestPause();
    /// Reloads the current scene.
    void Retry();
    /// Loads the scene named `garageName`.
    void Exit();
    /// Stores a control scheme (0 wheel, 1 buttons, 2 tilt), highlights it and switches the
    /// running on-screen controls to it; any other id is stored and changes nothing else.
    void SetControllType(int id);
    /// Stores a throttle style (0 plain pedal, 1 analogue pedal) and shows its control.
    void SetGasType(int id);
    /// Stores a physics preset (0 assisted, 1 raw), highlights it and applies it to the car.
    void SetPhysicsType(int id);
    /// Toggles gauge `id` (0 speedometer, 1 tachometer) and stores 1 when it is now hidden.
    void ScritPokazatPribori(int id);
    /// Hides every interface entry and shows `voidButton`.
    void ScritInterface();
    /// Shows every interface entry and hides `voidButton`.
    void PokazatInterface();
    /// Shows interface entries 0 and 1.
    void PokazatInterface1();
    /// Show / hide the object the binding gives.
    void SetTrue(engine::GameObject* target);
    void SetFalse(engine::GameObject* target);

private:
    engine::Routine StartRoutine();
    void SetListening(bool listening);
    void ShowFirstButtons(bool visible);
    // Shows entry `shown` of `marks` and hides the others; false with an error line when the
    // list has no such entry.
    bool Highlight(const ObjectList& marks, int shown, const char* what);

    bool started_ = false;
};

} // namespace game
