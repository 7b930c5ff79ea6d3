/*
 * Each frame either takes the frame time off the seconds or, once they have run out, borrows a
 * minute. When both are used up, the failure goes through the ParkingManager on the same object.
 */
#include "game/levels/TimeDown.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/levels/LevelRules.h"
#include "game/levels/ParkingManager.h"

#include <stdexcept>

namespace game {

void TimeDown::Update() {
    auto* manager = gameObject().GetComponent<ParkingManager>();
    if (manager != nullptr && manager->over()) {
        return;
    }
    if (seconds > 0.0f) {
        seconds -= engine().time().deltaTime();
        if (engine::Text* label = _text.Get()) {
            label->SetText(levels::TimeDownText(minutes, seconds));
        }
    } else {
        // With 1 minute and -0.01 seconds left, the borrow leaves 0 and 59, and the label shows it
        // from the next frame.
        seconds = 59.0f;
        if (minutes >= 1.0f) {
            minutes -= 1.0f;
        } else {
            seconds = 0.0f;
            minutes = 0.0f;
            if (engine::Text* label = _text.Get()) {
                label->SetText("0:00");
            }
        }
    }
    if (minutes <= 0.0f && seconds <= 0.0f) {
        if (manager == nullptr) {
            // Switched off before the throw, so the error is raised once and not on every later
            // frame.
            SetEnabled(false);
            throw std::runtime_error("TimeDown: no level manager on " + gameObject().name() +
                                     " to fail the level");
        }
        manager->TimeFailed();
    }
}

} // namespace game
