#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace game {

/// The lobby screen: first-run language prompt, throttle-style highlights, the counter of
/// rewarded videos left, the start overlay and its fade-out, the three menu pages and the
/// starting angle of the orbit camera around the displayed car.
///
/// Everything it remembers across lobby starts is in saved keys; every public operation but
/// the start-up is bound to a button of the lobby.
class MyLoadingScreen : public engine::Component {
public:
    /// Seconds the next button's fade-out takes.
    static constexpr float kFadeSeconds = 2.0f;
    /// Orbit camera angles set at every lobby start.
    static constexpr float kCameraYaw = -125.0f;
    static constexpr float kCameraHeight = 0.0f;

    /// The first-run language prompt.
    engine::Ref<engine::GameObject> SelectLanguage;
    /// The menu pages; `ShowMenu` switches between the first three.
    std::vector<engine::Ref<engine::GameObject>> ScritoGM;
    /// Highlights of throttle style 0 and 1.
    engine::Ref<engine::GameObject> zelForGas0;
    engine::Ref<engine::GameObject> zelForGas1;
    /// The start overlay, visible when the scene opens.
    engine::Ref<engine::GameObject> GM0;
    /// The two overlay buttons the next button fades out.
    engine::Ref<engine::Button> butn0;
    engine::Ref<engine::Button> butn1;
    /// Shows the rewarded videos left.
    engine::Ref<engine::Text> canShowADS;
    /// Presses of the overlay's next button, 0 to 4.
    int flag = 0;

    void Start() override;

    /// Asks the ad manager for a rewarded video paying coins, unless none are left.
    void showADS();
    /// Makes the next lobby start skip the start overlay.
    void saver();
    /// The overlay's next button: counts the press and fades the overlay out on the first one
    /// (and on every one from the fifth on).
    void mynext();
    /// Moves `element` to position 2 among its siblings, above those at 0 and 1.
    void MoveSettings(engine::Ref<engine::Transform> element);
    /// Hides pages 0, 1 and 2, then shows page `id`. An `id` outside the pages (or fewer than
    /// three pages) stops with an error line and changes nothing.
    void ShowMenu(int32_t id);
    /// Stores the throttle style and moves the highlight; an unknown style is stored and moves
    /// nothing.
    void SetGasType(int32_t id);

private:
    /// Fades `button`'s image to transparent over `kFadeSeconds`; `routineFlag` 0 hides the
    /// overlay at the end.
    engine::Routine FadeOut(engine::Ref<engine::Button> button, int routineFlag);
    void ShowGasHighlight(int32_t id);
};

} // namespace game
