#pragma once

#include "engine/math/Vector2.h"
#include "engine/object/Component.h"
#include "engine/ui/UiDirection.h"

namespace engine {

class GameObject;

/// Where a UI element sits on the screen, in pixels of the reference resolution (the window
/// layer scales that to the real window).
///
/// The element's anchors mark two points of the parent's area as fractions (0..1 each way,
/// 0 = left/bottom); the element spans the anchors' rectangle grown by `sizeDelta`, and its pivot
/// point (a fraction of its own size) lies `anchoredPosition` away from the pivot-weighted point
/// between the anchors. With both anchors equal, `sizeDelta` is simply the element's size.
class UiRect final : public Component {
public:
    static constexpr Vector2 kReferenceResolution{1920.0f, 1080.0f};
    /// Track length a slider or scrollbar without a UiRect of its own is dragged along.
    static constexpr float kDefaultTrackLength = 160.0f;

    /// An axis-aligned area: lower-left corner and size, in reference pixels.
    struct Area {
        Vector2 min;
        Vector2 size;

        Vector2 Center() const { return min + size * 0.5f; }
        /// Whether `point` lies inside or on the edge.
        bool Contains(const Vector2& point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
                   point.y <= min.y + size.y;
        }
    };

    UiRect() = default;

    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& position) { anchoredPosition_ = position; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& size) { sizeDelta_ = size; }
    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor) { anchorMin_ = anchor; }
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor) { anchorMax_ = anchor; }
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot) { pivot_ = pivot; }

    /// This element's area inside `parent`.
    Area AreaIn(const Area& parent) const;

    /// The object's area on the reference screen: each UiRect up the parent chain places its
    /// element inside the area of the one above; an object without a UiRect takes its parent's
    /// area, and above the top lies the whole reference screen.
    static Area ScreenArea(const GameObject& object);

    /// The length a handle on `object` travels along `direction`: its screen area's width or
    /// height, or `kDefaultTrackLength` when the object has no UiRect or a flat one.
    static float TrackLength(const GameObject& object, UiDirection direction);

private:
    Vector2 anchoredPosition_ = Vector2::Zero;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
};

} // namespace engine
