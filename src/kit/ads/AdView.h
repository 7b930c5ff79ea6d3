#pragma once

#include "kit/ads/AdTypes.h"

#include <cstdint>
#include <memory>

namespace kit::ads {

struct SdkContext;

/// A banner view made by a mediation manager. A new view is hidden, at the bottom centre; it
/// stays on its manager's list of live views (and on screen while active) until it is disposed,
/// even when every handle to it has been dropped.
///
/// Once disposed, the view is hidden for good and any further call only logs a warning.
class AdView {
public:
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    /// Numbers views in creation order across the SDK, from 1.
    std::uint64_t id() const { return id_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    /// Whether the banner is shown; always false once disposed.
    bool active() const { return active_; }
    bool disposed() const { return disposed_; }

    void SetPosition(AdPosition position);
    void SetActive(bool active);
    /// Hides the banner and releases it from its manager's list.
    void Dispose();

private:
    friend class MediationManager;

    AdView(std::shared_ptr<SdkContext> context, std::uint64_t id, AdSize size);
    /// Refuses (with a warning naming `operation`) when the view is disposed.
    bool Usable(const char* operation) const;

    std::shared_ptr<SdkContext> context_;
    std::uint64_t id_;
    AdSize size_;
    AdPosition position_ = AdPosition::BottomCenter;
    bool active_ = false;
    bool disposed_ = false;
};

} // namespace kit::ads
