#pragma once

#include <vector>

namespace kit::sound::recipe {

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

} // namespace kit::sound::recipe
