#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace game {

/// The level timer: the game time since it started, as "mm : ss : hh" (minutes, seconds,
/// hundredths). It runs on the scaled clock, so it stands still while the game is paused.
class Timer final : public engine::Component {
public:
    engine::Ref<engine::Text> timerLabel;
    /// Game time at which the timer started.
    float starttime = 0.0f;
    /// Seconds since `starttime`.
    float timecount = 0.0f;
    int minutes = 0;
    int seconds = 0;
    /// Hundredths of a second.
    int fraction = 0;

    void Start() override;
    void Update() override;
};

} // namespace game
