/*
 * Forwards each message to the attached log at the matching level, and drops it when no log is
 * attached.
 */
#include "kit/ads/SdkContext.h"

#include "engine/log/Log.h"

namespace kit::ads {

void SdkContext::Info(std::string_view text) const {
    if (log != nullptr) {
        log->Info(text);
    }
}

void SdkContext::Warning(std::string_view text) const {
    if (log != nullptr) {
        log->Warning(text);
    }
}

void SdkContext::Error(std::string_view text) const {
    if (log != nullptr) {
        log->Error(text);
    }
}

} // namespace kit::ads
