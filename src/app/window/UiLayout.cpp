/*
 * Flattens the scene's object tree into one list per frame and finds what lies under a pointer.
 * `CollectUi` starts each root on the whole reference screen, and `Collect` recurses from there,
 * handing area, opacity and pointer pass-through down to the children. The list's order does
 * double duty: painted forwards, it puts later elements on top, and `HitTest` reads it backwards
 * to meet the topmost first. `ScreenMapping` converts between window and reference coordinates, so
 * a pointer position has to go through `ToReference` before it is hit-tested.
 */
#include "app/window/UiLayout.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "kit/colorpicker/ColorPickerWidget.h"

#include <algorithm>

namespace app::window {

namespace {

constexpr engine::Vector2 kReference = engine::UiRect::kReferenceResolution;

template <class T>
bool HasEnabled(const engine::GameObject& object) {
    for (const T* component : object.GetComponents<T>()) {
        if (component->enabled()) {
            return true;
        }
    }
    return false;
}

bool Draws(const engine::GameObject& object) {
    return HasEnabled<engine::Text>(object) || HasEnabled<engine::Image>(object) ||
           HasEnabled<engine::Selectable>(object) ||
           HasEnabled<kit::colorpicker::ColorPickerWidget>(object);
}

// An image counts only while enabled and marked as a raycast target, but a pointer widget counts
// by its mere presence: a disabled one still stops the pointer.
bool StopsPointer(const engine::GameObject& object) {
    for (const engine::Image* image : object.GetComponents<engine::Image>()) {
        if (image->enabled() && image->raycastTarget()) {
            return true;
        }
    }
    return HandlesPointer(object);
}

// What the walk carries down from a parent: its area, and the opacity groups above.
struct Inherited {
    engine::UiRect::Area area;
    float alpha;
    bool passesPointer;
};

// The same values `UiRect::ScreenArea` and `CanvasGroup::EffectiveAlpha` give, built on the
// parent's instead of walking up from every object.
void Collect(engine::GameObject& object, const Inherited& above, int depth,
             std::vector<UiElement>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // Works on a copy, so what this object changes reaches its own children but not its siblings.
    // Without a `UiRect` the object keeps its parent's area.
    Inherited here = above;
    if (const engine::UiRect* rect = object.GetComponent<engine::UiRect>()) {
        here.area = rect->AreaIn(above.area);
    }
    for (const engine::CanvasGroup* group : object.GetComponents<engine::CanvasGroup>()) {
        if (group->enabled()) {
            here.alpha *= group->alpha();
            // Opacity multiplies down the tree (0.5 under 0.5 gives 0.25), while pass-through is
            // sticky: once one enabled group lets pointers by, a nested group cannot block them
            // again.
            here.passesPointer = here.passesPointer || !group->blocksRaycasts();
        }
    }
    const bool stops = StopsPointer(object);
    if (stops || Draws(object)) {
        out.push_back(UiElement{&object, here.area, here.alpha, depth, stops, here.passesPointer});
    }
    const engine::Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        Collect(transform.GetChild(i)->gameObject(), here, depth + 1, out);
    }
}

} // namespace

ScreenMapping::ScreenMapping(int width, int height) {
    // A size of at least 1 keeps the scale above zero, which the conversions back to the reference
    // screen divide by.
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    // The tighter axis decides. A 1280 x 1024 window gives min(0.667, 0.948) = 0.667, so the
    // screen is 1280 x 720 there and the offset is (0, 152).
    scale_ = std::min(w / kReference.x, h / kReference.y);
    offset_ = {(w - kReference.x * scale_) * 0.5f, (h - kReference.y * scale_) * 0.5f};
}

engine::Vector2 ScreenMapping::ToWindow(const engine::Vector2& reference) const {
    return {offset_.x + reference.x * scale_, offset_.y + (kReference.y - reference.y) * scale_};
}

engine::Vector2 ScreenMapping::ToReference(const engine::Vector2& window) const {
    return {(window.x - offset_.x) / scale_, kReference.y - (window.y - offset_.y) / scale_};
}

engine::Vector2 ScreenMapping::DeltaToReference(const engine::Vector2& windowDelta) const {
    // The offset cancels out in a difference of two points; only the scale and the flipped y axis
    // remain.
    return {windowDelta.x / scale_, -windowDelta.y / scale_};
}

ScreenMapping::WindowRect ScreenMapping::ToWindow(const engine::UiRect::Area& area) const {
    // With y up, the top edge is the area's minimum y plus its height; `ToWindow` flips it into
    // the smaller window y.
    const engine::Vector2 topLeft = ToWindow({area.min.x, area.min.y + area.size.y});
    const engine::Vector2 bottomRight = ToWindow({area.min.x + area.size.x, area.min.y});
    return {topLeft, bottomRight};
}

std::vector<UiElement> CollectUi(const engine::Engine& engine) {
    std::vector<UiElement> elements;
    const Inherited screen{{engine::Vector2::Zero, kReference}, 1.0f, false};
    for (engine::Transform* root : engine.roots()) {
        Collect(root->gameObject(), screen, 0, elements);
    }
    return elements;
}

bool HandlesPointer(const engine::GameObject& object) {
    return object.GetComponent<engine::Selectable>() != nullptr ||
           object.GetComponent<engine::PointerEvents>() != nullptr ||
           object.GetComponent<kit::colorpicker::ColorPickerWidget>() != nullptr;
}

Hit HitTest(const std::vector<UiElement>& elements, const engine::Vector2& point) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->raycastTarget || it->passesPointer || !it->area.Contains(point)) {
            continue;
        }
        Hit hit{it->object, nullptr};
        for (engine::Transform* at = &it->object->transform(); at != nullptr; at = at->parent()) {
            engine::GameObject& candidate = at->gameObject();
            // The nearest handler ends the climb whether or not it can receive input, so a
            // disabled button does not pass its click on to a parent.
            if (HandlesPointer(candidate)) {
                if (engine::UiInput::CanReceiveInput(candidate)) {
                    hit.receiver = &candidate;
                }
                break;
            }
        }
        return hit;
    }
    return {};
}

} // namespace app::window
