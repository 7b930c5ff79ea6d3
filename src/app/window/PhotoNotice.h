#pragma once

#include "app/window/PhotoFile.h"

#include <string>

namespace app::window {

/// Tells the player where the last photo went, or that it went nowhere, for a few seconds, in
/// the language the player chose.
class PhotoNotice {
public:
    static constexpr double kShownSeconds = 4.0;

    /// A photo was taken (or failed) at `now`, real time in seconds.
    void Show(const PhotoOutcome& outcome, double now);

    /// The text to show now; empty when nothing is shown. `language`: 0 Russian, 1 English.
    std::string Text(int language, double now) const;

    /// How opaque the notice is now, from 1 down to 0 over its last second.
    float Opacity(double now) const;

private:
    PhotoOutcome outcome_;
    bool shown_ = false;
    double since_ = 0.0;
};

} // namespace app::window
