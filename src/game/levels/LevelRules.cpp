/*
 * Works out a level's awards, counters, best times and label texts from plain values. Apart from
 * the `PlayedLevel` overload that reads the saved level and looks up the loader, these functions
 * use neither engine nor store, so their results depend on their arguments alone.
 */
#include "game/levels/LevelRules.h"

#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Format.h"
#include "game/lobby/LevelLoader.h"
#include "game/state/SavedKeys.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace game::levels {

FinishAward AwardFor(std::int32_t collisions, const std::int32_t (&scores)[4]) {
    switch (collisions) {
    case 0:
        return {true, scores[0], 3, true};
    case 1:
        return {true, scores[1], 2, true};
    case 2:
        return {true, scores[2], 1, true};
    case 3:
        return {true, scores[3], 0, false};
    default:
        // `branch` stays false here, which lets the caller tell a count outside the table from 3
        // collisions, where coins are paid without stars.
        return {};
    }
}

std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount) {
    // Two 32-bit values cannot overflow a 64-bit sum: 2147483647 + 1 gives 2147483648, which is
    // then held at 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t PlayedLevel(std::int32_t levelId, std::int32_t levelCount) {
    if (levelId < 0) {
        throw std::out_of_range("no level " + std::to_string(levelId) +
                                " (LevelID) is being played");
    }
    // With 5 level roots, a saved level of 7 gives 4, the last index.
    if (levelCount > 0 && levelId >= levelCount) {
        return levelCount - 1;
    }
    return levelId;
}

std::int32_t PlayedLevel(engine::Engine& engine) {
    const auto* loader = engine.FindObjectOfType<LevelLoader>(true);
    const std::int32_t count =
        loader != nullptr ? static_cast<std::int32_t>(loader->Levels.size()) : 0;
    return PlayedLevel(state::Read(engine.prefs(), state::LevelID), count);
}

RemainingTime BestAfter(RemainingTime stored, RemainingTime finish) {
    // Seconds count only when the minutes are equal. A stored 1:20 stays after a finish with 0:50
    // left and becomes 1:30 after one with 1:30 left.
    if (stored.minutes == finish.minutes && stored.seconds < finish.seconds) {
        stored.seconds = finish.seconds;
    }
    if (stored.minutes < finish.minutes) {
        stored = finish;
    }
    return stored;
}

std::string TimeText(const char* prefix, RemainingTime time) {
    const std::string minutes = engine::FormatFloat(time.minutes);
    // Rounded down as a float, so that no stored value ever reaches an integer conversion.
    const std::string seconds = engine::FormatFloat(std::floor(time.seconds));
    return std::string(prefix) + (time.minutes < 10.0f ? "0" : "") + minutes + ":" +
           (time.seconds < 10.0f ? "0" : "") + seconds;
}

TimerParts SplitTimer(float timecount) {
    const auto whole = [](float value) {
        // The negated comparison also catches NaN, which would otherwise reach the integer cast,
        // where its result is undefined. Both bounds lie just inside the int32 range.
        if (!(value > -2e9f)) {
            return std::numeric_limits<std::int32_t>::min();
        }
        if (!(value < 2e9f)) {
            return std::numeric_limits<std::int32_t>::max();
        }
        return static_cast<std::int32_t>(value);
    };
    // For 75.5 seconds the parts are 1 minute, 15 seconds and 50 hundredths, the last from 7550
    // modulo 100.
    return {whole(std::floor(timecount / 60.0f)), whole(std::floor(std::fmod(timecount, 60.0f))),
            whole(std::floor(std::fmod(timecount * 100.0f, 100.0f)))};
}

std::string TimerText(float timecount) {
    const TimerParts parts = SplitTimer(timecount);
    return engine::FormatPad2(parts.minutes) + " : " + engine::FormatPad2(parts.seconds) + " : " +
           engine::FormatPad2(parts.fraction);
}

std::string TimeDownText(float minutes, float seconds) {
    return engine::FormatFloat(minutes) + ":" + engine::FormatFloat(std::floor(seconds));
}

} // namespace game::levels
