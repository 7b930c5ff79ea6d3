/*
 * Holds the last photo's outcome and the time it was shown, and works out the text and its fade
 * from the caller's clock on each query, so there is no timer to advance.
 */
#include "app/window/PhotoNotice.h"

#include <algorithm>

namespace app::window {

void PhotoNotice::Show(const PhotoOutcome& outcome, double now) {
    outcome_ = outcome;
    shown_ = true;
    since_ = now;
}

std::string PhotoNotice::Text(int language, double now) const {
    if (Opacity(now) <= 0.0f) {
        return {};
    }
    const bool english = language == 1;
    const std::string where = outcome_.path.string();
    if (outcome_.saved) {
        return (english ? "Photo saved: " : "Фото сохранено: ") + where;
    }
    return english ? "Photo not saved: cannot write to the folder " + where
                   : "Фото не сохранено: нельзя записать в папку " + where;
}

float PhotoNotice::Opacity(double now) const {
    if (!shown_) {
        return 0.0f;
    }
    // Shown at 10: at 12 the 2 seconds left clamp to 1, at 13.5 the half second left gives 0.5,
    // and from 14 on it is 0.
    const double left = kShownSeconds - (now - since_);
    return static_cast<float>(std::clamp(left, 0.0, 1.0));
}

} // namespace app::window
