#pragma once

#include <cstdint>

namespace kit::ads {

/// The kinds of full-screen ad this layer plays.
enum class AdType { Rewarded };

/// Banner sizes. The standard banner is 320 x 50 density-independent pixels.
enum class AdSize { StandardBanner };

/// Where a banner sits on the screen.
enum class AdPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Center,
    BottomLeft,
    BottomCenter,
    BottomRight
};

/// Identifies one subscription to a manager's event; the default token subscribes nothing.
/// Tokens are unique across the whole SDK, so one never unsubscribes another manager's callback.
struct SubscriptionToken {
    std::uint64_t value = 0;

    bool valid() const { return value != 0; }
    friend bool operator==(const SubscriptionToken&, const SubscriptionToken&) = default;
};

const char* ToString(AdType type);
const char* ToString(AdSize size);
const char* ToString(AdPosition position);

} // namespace kit::ads
