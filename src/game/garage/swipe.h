#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Scrollbar;
} // namespace engine

namespace game {

/// A horizontal swipe menu for the lobby's lists. The children of its object are the menu
/// items, in order; item i sits at i / (n - 1) on the scrollbar (the first at 0, the last at 1).
///
/// While the primary pointer is held, the scrollbar's value becomes the settle position. Once
/// it is let go, the scrollbar is pulled a tenth of the way per frame toward the item whose
/// window (half an item spacing either side, both ends open) holds the settle position; that
/// item grows toward scale 1 and the others shrink toward 0.8, a tenth of the gap per frame,
/// with z scale 0. A settle position exactly on a window edge lies in no window: nothing snaps
/// or scales. A menu of one item has no comparable position and never snaps.
///
/// Each item's button is bound to `WhichBtnClicked`, which scrolls the menu to that item. The
/// pressed button is renamed "clicked" and then "." (its name stays "." for good).
///
/// Every frame an item is centred writes the warning line "Current Selected Level" followed
/// by its index (no blank), so a menu left open writes one line a frame.
class swipe final : public engine::Component {
public:
    /// How long a button-triggered scroll runs, in seconds of game time.
    static constexpr float kButtonScrollSeconds = 1.0f;

    /// The scene object whose scrollbar drives the menu's horizontal scroll.
    engine::Ref<engine::GameObject> scrollbar;
    /// The scroll position the menu settles to, 0..1.
    float scroll_pos = 0.0f;
    /// Item positions on the scrollbar, one per child; rebuilt every frame (empty before the
    /// first frame step).
    std::vector<float> pos;
    /// A button-triggered scroll is running.
    bool runIt = false;
    /// Seconds of game time since the button-triggered scroll started.
    float time = 0.0f;
    /// The button that started it.
    engine::Ref<engine::Button> takeTheBtn;
    /// Its index among its siblings.
    int btnNumber = 0;

    /// Rebuilds `pos`, runs the button-triggered scroll, then snaps and scales (class comment).
    void Update() override;

    /// Bound to each menu button with the button itself: scrolls to that item. Called before
    /// the first frame step (no positions yet) or for a button outside the menu's range, it
    /// stops with an error line after the rename.
    void WhichBtnClicked(engine::Ref<engine::Button> btn);

    /// The button-triggered scroll step: while the settle position lies in an item's window of
    /// half `distance` either side, pulls the scrollbar toward `positions[btnNumber]` by the
    /// frame time (clamped to 0..1); then renames `btn` to ".".
    void GecisiDuzenle(float distance, const std::vector<float>& positions,
                       engine::Ref<engine::Button> btn);

private:
    // The scrollbar on `scrollbar`; null, with one error line for the component's lifetime,
    // when there is none.
    engine::Scrollbar* Bar();

    bool reportedNoScrollbar_ = false;
};

} // namespace game
