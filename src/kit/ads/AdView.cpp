/*
 * Holds one banner's position and visibility; each change passes through Usable first, so a
 * disposed view logs the attempt and keeps its final state.
 */
#include "kit/ads/AdView.h"

#include "kit/ads/SdkContext.h"

#include <string>
#include <utility>

namespace kit::ads {

AdView::AdView(std::shared_ptr<SdkContext> context, std::uint64_t id, AdSize size)
    : context_(std::move(context)), id_(id), size_(size) {}

bool AdView::Usable(const char* operation) const {
    if (disposed_) {
        context_->Warning("ads: banner " + std::to_string(id_) + ": " + operation +
                          " after dispose ignored");
        return false;
    }
    return true;
}

void AdView::SetPosition(AdPosition position) {
    if (Usable("set position")) {
        position_ = position;
    }
}

void AdView::SetActive(bool active) {
    if (Usable("set active")) {
        active_ = active;
    }
}

void AdView::Dispose() {
    if (Usable("dispose")) {
        active_ = false;
        // This only marks the view: the manager's LiveViews skips it from now on, and the next
        // successful GetAdView drops the entry itself.
        disposed_ = true;
    }
}

} // namespace kit::ads
