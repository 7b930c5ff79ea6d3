#pragma once

#include "game/state/Key.h"

#include <cstdint>
#include <string>

namespace engine {
class Engine;
class PrefStore;
} // namespace engine

// The arithmetic and texts of the parking levels, apart from the components that show them.

namespace game::levels {

/// The level manager's collision count at which a level is failed; a penalty sets it at once.
inline constexpr std::int32_t kFailCount = 4;

/// What a finish with `collisions` counted collisions earns: the coins of its branch (one of
/// the manager's four `CollisionScore`s), its stars (3, 2, 1, or 0 for no "Star" key) and
/// whether it plays the success sound. Outside 0 to 3 there is no branch at all.
struct FinishAward {
    bool branch = false;
    std::int32_t coins = 0;
    std::int32_t stars = 0;
    bool success = false;
};
FinishAward AwardFor(std::int32_t collisions, const std::int32_t (&scores)[4]);

/// `value` + `amount` without leaving the int32 range: stored counters may hold anything.
std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount);

/// Raises the integer key by `amount` (absent counts as its default), saturating.
template <typename Text>
void AddTo(engine::PrefStore& prefs, const state::Key<std::int32_t, Text>& key,
           std::int32_t amount) {
    state::Write(prefs, key, SaturatingAdd(state::Read(prefs, key), amount));
}

/// The level being played: "LevelID", or the last level when it is past the end (that is the
/// level the scene shows). `levelCount` is the number of level roots, free ride included; 0 when
/// unknown leaves "LevelID" as it is. A negative "LevelID" throws `std::out_of_range`: no level
/// is shown, so no level step may run.
std::int32_t PlayedLevel(engine::Engine& engine);
std::int32_t PlayedLevel(std::int32_t levelId, std::int32_t levelCount);

/// The best remaining time of a level's time limit after a finish with `minutes`:`seconds`
/// left; larger is better. A stored value that is no number never compares, so it is kept.
struct RemainingTime {
    float minutes = 0.0f;
    float seconds = 0.0f;
};
RemainingTime BestAfter(RemainingTime stored, RemainingTime finish);

/// "<prefix>M:T": M the minutes as float text, T the seconds rounded down; each prefixed by "0"
/// when below 10 ("Best Time : 00:45"). Non-finite values print as words, never as integers.
std::string TimeText(const char* prefix, RemainingTime time);

/// `timecount` seconds as the level timer shows them: whole minutes, whole seconds of the
/// minute, hundredths of the second. Parts beyond the int32 range (no run lasts that long) are
/// held at its ends.
struct TimerParts {
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::int32_t fraction = 0;
};
TimerParts SplitTimer(float timecount);

/// The level timer's label for `timecount` seconds: "mm : ss : hh", each part at least two
/// digits ("00 : 12 : 34"; 100 minutes and more take three).
std::string TimerText(float timecount);

/// The time-limit label: minutes as text, ":", seconds rounded down, no padding ("1:5").
std::string TimeDownText(float minutes, float seconds);

} // namespace game::levels
