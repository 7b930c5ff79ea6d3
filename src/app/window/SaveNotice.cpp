/*
 * Remembers which save problem was last reported and since when, and derives the notice's text and
 * fade from those two values. Update restarts the clock on a change, and Text goes blank once
 * Opacity reaches zero. The wording comes from SaveProblemText, which needs no notice object.
 */
#include "app/window/SaveNotice.h"

#include <algorithm>

namespace app::window {

using Problem = engine::PrefStore::SaveProblem;

void SaveNotice::Update(Problem problem, double now) {
    // The same problem reported again leaves the start time alone; otherwise repeated updates
    // would keep the notice up for good.
    if (problem != shown_) {
        shown_ = problem;
        since_ = now;
    }
}

std::string_view SaveNotice::Text(int language, double now) const {
    if (Opacity(now) <= 0.0f) {
        return {};
    }
    return SaveProblemText(shown_, language);
}

float SaveNotice::Opacity(double now) const {
    if (shown_ == Problem::None) {
        return 0.0f;
    }
    // With a start at 100, the text is solid until 107, half faded at 107.5 and gone from 108.
    const double left = kShownSeconds - (now - since_);
    return static_cast<float>(std::clamp(left, 0.0, 1.0));
}

std::string_view SaveProblemText(Problem problem, int language) {
    const bool english = language == 1;
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::InUse:
        return english ? "Another copy of the game is running: progress in this one is not saved."
                       : "Запущена другая копия игры: прогресс в этой не сохраняется.";
    case Problem::ReadOnly:
        return english ? "Progress is not saved: the save folder cannot be written."
                       : "Прогресс не сохраняется: в папку сохранений нельзя записать.";
    case Problem::DiskFull:
        return english ? "Progress is not saved: the disk is full. The game keeps trying."
                       : "Прогресс не сохраняется: диск заполнен. Игра пробует снова.";
    case Problem::Unavailable:
        return english ? "Progress is not saved right now. The game keeps trying."
                       : "Прогресс сейчас не сохраняется. Игра пробует снова.";
    }
    // Reached for a value outside the enumerators; with no default label, compilers can warn when
    // a new problem lacks a case.
    return {};
}

} // namespace app::window
