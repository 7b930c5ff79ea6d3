/*
 * Elapsed time is recomputed each frame from the stored start time, not summed from frame times,
 * so rounding errors do not build up.
 */
#include "game/levels/Timer.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/levels/LevelRules.h"

namespace game {

void Timer::Start() {
    starttime = engine().time().time();
}

void Timer::Update() {
    timecount = engine().time().time() - starttime;
    const levels::TimerParts parts = levels::SplitTimer(timecount);
    minutes = parts.minutes;
    seconds = parts.seconds;
    fraction = parts.fraction;
    if (engine::Text* label = timerLabel.Get()) {
        label->SetText(levels::TimerText(timecount));
    }
}

} // namespace game
