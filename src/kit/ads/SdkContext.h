#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class Log;
}

namespace kit::ads {

/// What the SDK shares with its managers and views: the log they write to and the counters
/// that number tokens and banners. Held through a shared pointer, so a manager or view kept
/// after its SDK is gone still has somewhere safe to write.
struct SdkContext {
    /// The attached log, or null: lines are then dropped. Not owned.
    engine::Log* log = nullptr;
    std::uint64_t lastToken = 0;
    std::uint64_t lastViewId = 0;

    void Info(std::string_view text) const;
    void Warning(std::string_view text) const;
    void Error(std::string_view text) const;
};

} // namespace kit::ads
