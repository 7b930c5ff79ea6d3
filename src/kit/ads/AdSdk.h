#pragma once

#include "kit/ads/AdView.h"
#include "kit/ads/MediationManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace kit::ads {

struct SdkContext;

/// The ad-mediation SDK: its options, its configured managers and the clock that drives them.
///
/// The game uses the engine's SDK, `AdSdk::Instance(engine)`; tests may make their own.
/// The SDK has no threads and reads no clock: whoever hosts it calls `Pump` once per frame with
/// the engine's unscaled time (`AdSdkHost` does exactly that), and every event is delivered from
/// inside `Pump`, between frames.
class AdSdk {
public:
    static constexpr std::string_view kDefaultManagerId = "serpentine-main";

    /// The SDK of `engine`, made when first asked for; it lives as long as the engine.
    static AdSdk& Instance(engine::Engine& engine);

    AdSdk();
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    /// Whether events are to be delivered on the main thread. Delivery always happens in `Pump`,
    /// which is the main thread; the option is kept so `ValidateIntegration` can report a set-up
    /// that forgot it.
    bool eventsOnMainThread() const { return eventsOnMainThread_; }
    void SetEventsOnMainThread(bool onMainThread) { eventsOnMainThread_ = onMainThread; }

    /// Writes a short report of the set-up to `log`: the configured managers and whether each is
    /// built and initialised, with warnings for what would stop ads from showing.
    void ValidateIntegration(engine::Log& log) const;

    /// The configured manager identifiers; the game uses the one at position 0.
    /// Holds `kDefaultManagerId` until changed.
    const std::vector<std::string>& managerIds() const { return managerIds_; }
    void SetManagerIds(std::vector<std::string> ids) { managerIds_ = std::move(ids); }

    /// The manager for a configured identifier, built on first request and the same handle on
    /// every later one; null (warning) for an identifier that is not configured.
    std::shared_ptr<MediationManager> BuildMediationManager(std::string_view id);

    /// Advances every built manager to `unscaledNow` (seconds, the host's unscaled clock) and
    /// delivers their queued events. Call it once per frame.
    void Pump(double unscaledNow);

    /// The first built manager playing a video, or null when none plays.
    std::shared_ptr<MediationManager> PlayingManager() const;

    /// Every banner view not yet disposed, over all managers, in build then creation order.
    std::vector<std::shared_ptr<AdView>> LiveViews() const;

    /// The log that managers and views write warnings and errors to; null drops the lines.
    /// Not owned: detach it before the log goes away.
    engine::Log* log() const;
    void SetLog(engine::Log* log);

    /// Back to the state of a fresh SDK: options and identifiers at their defaults; every built
    /// manager stopped, its queue, subscribers and views dropped, uninitialised. Handles already
    /// given out stay valid and are returned again by `BuildMediationManager`. The attached log is
    /// kept.
    void Reset();

private:
    std::shared_ptr<SdkContext> context_;
    bool eventsOnMainThread_ = false;
    std::vector<std::string> managerIds_{std::string(kDefaultManagerId)};
    std::vector<std::shared_ptr<MediationManager>> managers_; // in build order
};

} // namespace kit::ads
