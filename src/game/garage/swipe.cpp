/*
 * Drives a scrolling menu that settles on one item and enlarges it. Each Update spreads the items
 * evenly over 0 to 1, then either copies the bar into scroll_pos while the pointer is held or
 * eases the bar toward the item whose window contains scroll_pos. The same window picks the item
 * to grow while the others shrink. WhichBtnClicked sets scroll_pos and starts a timed run in which
 * GecisiDuzenle also pulls the bar; it depends on positions computed by an earlier Update.
 */
#include "game/garage/swipe.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"

#include <cstddef>
#include <limits>
#include <string>

namespace game {

namespace {

// Applied once per call, not scaled by frame time: a scale of 0.8 heading for 1.0 becomes 0.82,
// then 0.838.
constexpr float kSnapRate = 0.1f;
constexpr float kCentredScale = 1.0f;
constexpr float kOtherScale = 0.8f;

// Open on both ends, so a position exactly on an edge lies in no window; a NaN position (the
// single-item menu) lies in none either.
bool InWindow(float position, float halfWindow, float settle) {
    // With five items the spacing is 0.25 and the half window 0.125, so the item at 0.5 covers
    // 0.375 to 0.625. Neighbouring windows meet at their edges.
    return position - halfWindow < settle && settle < position + halfWindow;
}

// A tenth of the way toward `target` on x and y; the menu's items are flat (z scale 0).
engine::Vector3 ScaledToward(const engine::Vector3& scale, float target) {
    return {scale.x + (target - scale.x) * kSnapRate, scale.y + (target - scale.y) * kSnapRate,
            0.0f};
}

} // namespace

// Returns null when the object or its Scrollbar component is absent, so each caller tests the
// result before use.
engine::Scrollbar* swipe::Bar() {
    engine::GameObject* host = scrollbar.Get();
    engine::Scrollbar* bar = host ? host->GetComponent<engine::Scrollbar>() : nullptr;
    if (bar == nullptr && !reportedNoScrollbar_) {
        reportedNoScrollbar_ = true; // once: the menu runs every frame
        log().Error("swipe (" + gameObject().name() +
                    "): no scrollbar set; the menu cannot scroll");
    }
    return bar;
}

void swipe::Update() {
    engine::Transform& items = transform();
    const int n = items.childCount();
    // One item: 1 / 0 is an infinite spacing, and its position (infinity times 0) is NaN.
    const float distance =
        n == 1 ? std::numeric_limits<float>::infinity() : 1.0f / static_cast<float>(n - 1);
    // Rebuilt every frame to follow the child count. Five items give 0, 0.25, 0.5, 0.75 and 1; no
    // items give an empty list, and the loops below do nothing.
    pos.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0f);
    for (std::size_t i = 0; i < pos.size(); ++i) {
        pos[i] = distance * static_cast<float>(i);
    }

    if (runIt) {
        GecisiDuzenle(distance, pos, takeTheBtn);
        time += engine().time().deltaTime();
        if (time > kButtonScrollSeconds) {
            time = 0.0f;
            runIt = false;
        }
    }

    const float half = distance * 0.5f;
    if (engine().input().GetPrimaryPointer()) {
        engine::Scrollbar* bar = Bar();
        if (bar == nullptr) {
            return;
        }
        // After release scroll_pos keeps this last value, so the chosen item stays fixed while the
        // bar moves. Let go at 0.3 among five items, the bar heads for 0.25 and its first step
        // reaches 0.295.
        scroll_pos = bar->value();
    } else {
        for (const float position : pos) {
            if (!InWindow(position, half, scroll_pos)) {
                continue;
            }
            engine::Scrollbar* bar = Bar();
            if (bar == nullptr) {
                return;
            }
            bar->SetValue(bar->value() + (position - bar->value()) * kSnapRate);
        }
    }

    // Selection follows scroll_pos, not the bar's current value, so a clicked item starts growing
    // before the bar has reached it.
    for (int i = 0; i < n; ++i) {
        if (!InWindow(pos[static_cast<std::size_t>(i)], half, scroll_pos)) {
            continue;
        }
        log().TraceWarning("Current Selected Level" + std::to_string(i));
        engine::Transform* centred = items.GetChild(i);
        centred->SetLocalScale(ScaledToward(centred->localScale(), kCentredScale));
        for (int j = 0; j < n; ++j) {
            if (j != i) {
                engine::Transform* other = items.GetChild(j);
                other->SetLocalScale(ScaledToward(other->localScale(), kOtherScale));
            }
        }
    }
}

void swipe::GecisiDuzenle(float distance, const std::vector<float>& positions,
                          engine::Ref<engine::Button> btn) {
    const float half = distance / 2.0f;
    // The share of the gap closed is the frame time in seconds: at 0.02, a bar at 0 heading for
    // 0.5 moves to 0.01. The clamp makes a frame longer than a second land on the target instead
    // of passing it.
    const float t = engine::Mathf::Clamp01(engine().time().deltaTime());
    for (const float position : positions) {
        if (!InWindow(position, half, scroll_pos)) {
            continue;
        }
        // btnNumber was stored at click time, while the positions are rebuilt each frame, so the
        // item may have gone since.
        if (btnNumber < 0 || static_cast<std::size_t>(btnNumber) >= positions.size()) {
            log().Error("swipe (" + gameObject().name() + "): item " + std::to_string(btnNumber) +
                        " is not in the menu (it has " + std::to_string(positions.size()) + ")");
            return;
        }
        engine::Scrollbar* bar = Bar();
        if (bar == nullptr) {
            return;
        }
        const float target = positions[static_cast<std::size_t>(btnNumber)];
        bar->SetValue(bar->value() + (target - bar->value()) * t);
    }
    // Renamed once per sibling of the button; one rename has the same effect.
    if (engine::Button* button = btn.Get(); button != nullptr && button->transform().parent()) {
        // Replaces the "clicked" mark, so a later search in WhichBtnClicked does not match this
        // button as well.
        button->gameObject().SetName(".");
    }
}

// Finds the button's index by marking it with a name and scanning its parent's children for that
// name. The index selects the entry in pos, so the buttons' order must match the menu items'
// order.
void swipe::WhichBtnClicked(engine::Ref<engine::Button> btn) {
    engine::Button* button = btn.Get();
    if (button == nullptr) {
        return;
    }
    button->gameObject().SetName("clicked");
    engine::Transform* parent = button->transform().parent();
    if (parent == nullptr) {
        return;
    }
    for (int k = 0; k < parent->childCount(); ++k) {
        if (parent->GetChild(k)->gameObject().name() != "clicked") {
            continue;
        }
        btnNumber = k;
        takeTheBtn = btn;
        // Restarting the clock gives a click made during a running scroll its full duration.
        time = 0.0f;
        // Before the first Update pos is still empty, so a click then logs this line and starts no
        // scroll.
        if (static_cast<std::size_t>(k) >= pos.size()) {
            log().Error("swipe (" + gameObject().name() + "): no position for item " +
                        std::to_string(k) + " (the menu has " + std::to_string(pos.size()) + ")");
            return;
        }
        scroll_pos = pos[static_cast<std::size_t>(k)];
        runIt = true;
    }
}

} // namespace game
