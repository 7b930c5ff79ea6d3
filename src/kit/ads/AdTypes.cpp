/*
 * Turns the ad enums into lower-case words; MediationManager puts them into its log lines.
 */
#include "kit/ads/AdTypes.h"

namespace kit::ads {

const char* ToString(AdType type) {
    switch (type) {
    case AdType::Rewarded:
        return "rewarded";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new one; this return serves values outside the enumerators.
    return "unknown";
}

const char* ToString(AdSize size) {
    switch (size) {
    case AdSize::StandardBanner:
        return "standard banner";
    }
    return "unknown";
}

const char* ToString(AdPosition position) {
    switch (position) {
    case AdPosition::TopLeft:
        return "top left";
    case AdPosition::TopCenter:
        return "top centre";
    case AdPosition::TopRight:
        return "top right";
    case AdPosition::Center:
        return "centre";
    case AdPosition::BottomLeft:
        return "bottom left";
    case AdPosition::BottomCenter:
        return "bottom centre";
    case AdPosition::BottomRight:
        return "bottom right";
    }
    return "unknown";
}

} // namespace kit::ads
