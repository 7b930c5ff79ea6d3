#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace app::window {

/// How the reference screen (1920 x 1080, y up) sits in a window of another size: scaled
/// uniformly to fit, centred, the spare width or height left empty on both sides.
///
/// Window coordinates are SDL's: pixels (or points on a high-density display) from the top-left
/// corner, y down.
class ScreenMapping {
public:
    /// A window of `width` x `height`; sizes below 1 are taken as 1.
    ScreenMapping(int width, int height);

    /// Window pixels per reference pixel.
    float scale() const { return scale_; }
    /// Where the reference screen's top-left corner lies in the window.
    engine::Vector2 offset() const { return offset_; }

    engine::Vector2 ToWindow(const engine::Vector2& reference) const;
    engine::Vector2 ToReference(const engine::Vector2& window) const;
    /// A pointer movement in window pixels as a movement on the reference screen.
    engine::Vector2 DeltaToReference(const engine::Vector2& windowDelta) const;

    /// An area's top-left and bottom-right corners in the window.
    struct WindowRect {
        engine::Vector2 topLeft;
        engine::Vector2 bottomRight;
    };
    WindowRect ToWindow(const engine::UiRect::Area& area) const;

private:
    float scale_;
    engine::Vector2 offset_;
};

/// One object of the interface with something to draw or to hit, as the window sees it in this
/// frame. `object` is only good until the scene changes: use a list right after collecting it.
struct UiElement {
    engine::GameObject* object = nullptr;
    /// Its area on the reference screen (`UiRect::ScreenArea`).
    engine::UiRect::Area area;
    /// The product of the opacity groups over it (`CanvasGroup::EffectiveAlpha`).
    float alpha = 1.0f;
    /// The depth below its root (0 for a root), for drawing and tests.
    int depth = 0;
    /// A pointer landing on it stops there: an enabled image that is a raycast target, or a
    /// pointer widget (button, toggle, slider, scrollbar, colour picker, pointer events).
    bool raycastTarget = false;
    /// Under an opacity group that lets the pointer through: pointers pass it by.
    bool passesPointer = false;
};

/// Every active object of the scene that draws something (an enabled label, image, slider,
/// toggle, scrollbar or colour picker) or takes the pointer, in drawing order: the roots in
/// sibling order, each object before its children, earlier siblings before later ones, so a
/// later element is drawn above an earlier one. Hidden objects and everything under them are
/// left out.
std::vector<UiElement> CollectUi(const engine::Engine& engine);

/// Whether pointer hooks can mean something on `object`: it carries a widget the player
/// operates (button, toggle, slider, scrollbar), a colour picker or bindable pointer events.
bool HandlesPointer(const engine::GameObject& object);

/// What a pointer at a point of the reference screen lands on.
struct Hit {
    /// The topmost element there that stops pointers; null when the pointer lands on nothing.
    engine::GameObject* top = nullptr;
    /// The object that gets the pointer's events: the nearest of `top` and its parents that
    /// handles pointers, when it can receive input now (`UiInput::CanReceiveInput`). Null when
    /// there is none (a backdrop) or it cannot (a disabled button): the pointer is absorbed.
    engine::GameObject* receiver = nullptr;
};

/// Hit-tests `elements` (a list from `CollectUi`) at `point`, in reference pixels: the last
/// element in drawing order whose area holds the point, that stops pointers and is not under a
/// group letting them through, is the top.
Hit HitTest(const std::vector<UiElement>& elements, const engine::Vector2& point);

} // namespace app::window
