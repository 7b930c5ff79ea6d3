#include "game/levels/Timer.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/levels/LevelRules.h"

#include <cmath>

namespace game {

void Timer::Start() {
    starttime = engine().time().time();
}

void Timer::Update() {
    timecount = engine().time().time() - starttime;
    // Game time is finite and never negative here, and a run of 2^31 minutes is not played.
    minutes = static_cast<int>(std::floor(timecount / 60.0f));
    seconds = static_cast<int>(std::floor(std::fmod(timecount, 60.0f)));
    fraction = static_cast<int>(std::floor(std::fmod(timecount * 100.0f, 100.0f)));
    if (engine::Text* label = timerLabel.Get()) {
        label->SetText(levels::TimerText(timecount));
    }
}

} // namespace game
