#pragma once

#include "engine/store/PrefStore.h"

#include <string_view>

namespace app::window {

/// Tells the player, once, that progress is not being saved: the store's problem, shown on the
/// screen for a few seconds when it first appears (again only when it changes to another one),
/// in the language the player chose. A problem that clears lets the next one show again.
class SaveNotice {
public:
    static constexpr double kShownSeconds = 8.0;

    /// Follows the store; `now` is real time in seconds (the notice outlasts a paused game).
    void Update(engine::PrefStore::SaveProblem problem, double now);

    /// The text to show now; empty when nothing is shown. `language`: 0 Russian, 1 English.
    std::string_view Text(int language, double now) const;

    /// How opaque the notice is now, from 1 down to 0 over its last second.
    float Opacity(double now) const;

private:
    engine::PrefStore::SaveProblem shown_ = engine::PrefStore::SaveProblem::None;
    double since_ = 0.0;
};

/// What each problem means to a player, in the language chosen (0 Russian, 1 English).
std::string_view SaveProblemText(engine::PrefStore::SaveProblem problem, int language);

} // namespace app::window
