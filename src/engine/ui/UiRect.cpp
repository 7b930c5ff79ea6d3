/*
 * Resolves where a UI element lies by recursing up the parent chain to the reference screen, then
 * placing each rect inside the area returned from above.
 */
#include "engine/ui/UiRect.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

UiRect::Area UiRect::AreaIn(const Area& parent) const {
    const Vector2 low = parent.min + Vector2::Scale(parent.size, anchorMin_);
    const Vector2 high = parent.min + Vector2::Scale(parent.size, anchorMax_);
    const Vector2 size = high - low + sizeDelta_;
    // With a 1920 wide parent, anchors and pivot at 0.5, a sizeDelta of 100 and no offset, the
    // pivot lands at 960 and the area starts at 910.
    const Vector2 pivotAt = low + Vector2::Scale(high - low, pivot_) + anchoredPosition_;
    return {pivotAt - Vector2::Scale(size, pivot_), size};
}

UiRect::Area UiRect::ScreenArea(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    const Area above = parent != nullptr ? ScreenArea(parent->gameObject())
                                         : Area{Vector2::Zero, kReferenceResolution};
    const UiRect* rect = object.GetComponent<UiRect>();
    return rect != nullptr ? rect->AreaIn(above) : above;
}

float UiRect::TrackLength(const GameObject& object, UiDirection direction) {
    if (object.GetComponent<UiRect>() == nullptr) {
        return kDefaultTrackLength;
    }
    const Area area = ScreenArea(object);
    const float length = IsHorizontal(direction) ? area.size.x : area.size.y;
    // A negative sizeDelta can make the length zero or less; callers still get a positive one.
    return length > 0.0f ? length : kDefaultTrackLength;
}

} // namespace engine
