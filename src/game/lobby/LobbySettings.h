#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "game/lobby/MarkerList.h"

namespace game {

/// The control page: control scheme (0 on-screen steering wheel, 1 touch buttons, 2 tilt) and
/// throttle style (0 default, 1 analogue).
class LobbySettings final : public engine::Component {
public:
    /// Highlight markers of control schemes 0, 1 and 2.
    ObjectList zelsForControll;
    /// Highlight markers of throttle styles 0 and 1.
    engine::Ref<engine::GameObject> zelForGas0;
    engine::Ref<engine::GameObject> zelForGas1;

    /// Shows the stored choices and writes "ControllType" and "GasType" back (0 on a first run).
    void Start() override;

    /// Control-scheme buttons: stores "ControllType" = `id`; 0-2 highlight that scheme only,
    /// any other `id` is stored and changes no highlight.
    void SetControllType(int id);
    /// Throttle-style buttons: stores "GasType" = `id`; 0 and 1 highlight that style only, any
    /// other `id` is stored and changes no highlight.
    void SetGasType(int id);

private:
    void ShowGasType(int id);
};

} // namespace game
