#pragma once

#include <vector>

namespace kit::sound {

/// How an engine fires, which gives each car its own voice.
struct EngineLayout {
    /// Firings per engine cycle (two turns of the crank): the cylinder count of a four-stroke
    /// piston engine, twice the rotor count of a rotary. The firing frequency is this times
    /// rpm / 120.
    int cylinders = 4;
    /// 0: evenly spaced firing (an inline four); towards 1 an uneven, burbling beat.
    float unevenness = 0.0f;
    /// 0: soft and round; towards 1 harsh (more upper harmonics).
    float rasp = 0.3f;
    /// 0: one voice; towards 1 a second set of harmonics 2 Hz above the first, the beat of two
    /// banks of cylinders that never quite agree.
    float chorus = 0.0f;

    bool operator==(const EngineLayout&) const = default;
};

namespace recipe {

/// The game's sounds, made from oscillators and filtered noise (nothing is read from files):
/// mono samples at the engine's sample rate, each within [-1, 1], each in a few milliseconds.
/// The loops end where they begin, so they loop without a click.

/// A car hitting another: a low thump, crunch and a metallic ring.
std::vector<float> Crash();
/// A car alarm's siren, two seconds of it (loops).
std::vector<float> Alarm();
/// The level passed: a rising bright arpeggio.
std::vector<float> Finish();
/// The level lost: a falling, muted figure.
std::vector<float> Failure();
/// A buy paid: the two bright notes of a coin.
std::vector<float> Coin();
/// A refused buy: a low double buzz.
std::vector<float> Refusal();
/// The town around the player: traffic hum with distant birds, eight seconds (loops).
std::vector<float> TownAmbience();

/// A cat purring, four seconds (loops): a low rattle at about 26 pulses a second, louder as it
/// breathes out than in.
std::vector<float> Purr();
/// A cat's call: a rising then falling voiced "mi-aow", under a second.
std::vector<float> Meow();
/// A button pressed: a short, soft tick.
std::vector<float> Click();

/// The engine speed `EngineAt` is made at for `rpm`: the nearest at which a second holds a whole
/// number of engine cycles, so that the loop closes on itself. A source plays the layer at
/// pitch rpm' / EngineLayerRpm(rpm) to sound at rpm'.
float EngineLayerRpm(float rpm);
/// One second of engine at `EngineLayerRpm(rpm)` (loops): harmonics of the firing frequency,
/// the crank orders of an uneven engine, and combustion noise pulsing with the firing.
std::vector<float> EngineAt(const EngineLayout& layout, float rpm);
/// Intake and exhaust roar pulsing at the firing rate of `kEngineLoadRpm` (loops): heard over
/// the engine as the throttle opens.
inline constexpr float kEngineLoadRpm = 3000.0f;
std::vector<float> EngineLoad(const EngineLayout& layout);
/// A tyre sliding on asphalt: a wavering squeal over hiss (loops).
std::vector<float> TyreScreech();
/// Rushing air, two seconds (loops).
std::vector<float> Wind();
/// Tyres rolling on the road: a low rumble (loops).
std::vector<float> RoadRoar();

} // namespace recipe
} // namespace kit::sound
