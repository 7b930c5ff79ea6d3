#pragma once

#include "engine/input/Input.h"
#include "engine/math/Random.h"

namespace content::test {

/// Random input on the game controller, as a player might give it: mostly throttle, sometimes
/// the brake instead, any steering, now and then the handbrake.
inline void PressRandomPad(engine::Input& input, engine::Random& random) {
    const bool braking = random.Range(0, 4) == 0;
    input.SetAxis("pad-throttle", braking ? 0.0f : random.Range(0.0f, 1.0f));
    input.SetAxis("pad-brake", braking ? random.Range(0.0f, 1.0f) : 0.0f);
    input.SetAxis("pad-steer", random.Range(-1.0f, 1.0f));
    input.SetAxis("pad-handbrake", random.Range(0, 6) == 0 ? 1.0f : 0.0f);
}

/// Lets go of every axis `PressRandomPad` moves.
inline void ReleasePad(engine::Input& input) {
    for (const char* axis : {"pad-throttle", "pad-brake", "pad-steer", "pad-handbrake"}) {
        input.SetAxis(axis, 0.0f);
    }
}

} // namespace content::test
