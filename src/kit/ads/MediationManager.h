#pragma once

#include "kit/ads/AdTypes.h"
#include "kit/ads/AdView.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit::ads {

struct SdkContext;

/// One mediation manager: plays rewarded videos and makes banner views. Built by `AdSdk`,
/// which keeps it for the life of the SDK; hold it through the shared pointer it hands out.
///
/// A video plays over the game for `videoSeconds()` of the time given to `AdSdk::Pump`
/// (unscaled, so it runs on while the game is paused). Its clock starts at the first pump after
/// `ShowAd`. Nothing here calls back from inside a call: a completion is queued and delivered
/// by the next pump, so subscribers always run between frames.
///
/// Until `Initialize` has been called the manager shows nothing (a warning says so).
class MediationManager {
public:
    static constexpr double kDefaultVideoSeconds = 30.0;

    MediationManager(const MediationManager&) = delete;
    MediationManager& operator=(const MediationManager&) = delete;
    ~MediationManager();

    const std::string& id() const { return id_; }

    /// Readies the manager to show ads. Calling it again does nothing.
    void Initialize();
    bool initialized() const { return initialized_; }

    // ---- Rewarded-completed event ----
    /// Adds a callback run once per rewarded video watched to the end, after those added
    /// earlier. An empty callback is refused (invalid token, warning).
    SubscriptionToken SubscribeRewardedCompleted(std::function<void()> callback);
    /// Removes the callback; it gets no completion delivered from now on, queued ones included.
    /// False when the token subscribes nothing here (already removed, or another manager's).
    bool Unsubscribe(SubscriptionToken token);
    std::size_t subscriberCount() const { return subscribers_.size(); }

    // ---- Videos ----
    /// Starts a video and returns at once. Ignored, with a warning, while a video plays.
    void ShowAd(AdType type);
    /// Ends the playing video early: no completion. Does nothing when none plays.
    void CloseAd();
    /// Ends the playing video as watched to the end; the completion goes out at the next pump.
    void CompleteAd();
    bool IsPlaying() const { return video_.has_value(); }
    /// Seconds the playing video still has to run (its full length before its first pump);
    /// 0 when none plays.
    double remainingSeconds() const;
    /// Length of the videos shown from now on, in unscaled seconds.
    double videoSeconds() const { return videoSeconds_; }
    /// Negative and non-finite lengths are refused (kept, warning); 0 completes at the first pump.
    void SetVideoSeconds(double seconds);
    /// Completions queued for the next pump.
    std::size_t pendingCompletions() const { return pendingCompletions_; }

    // ---- Banners ----
    /// A new, hidden banner view; null (warning) before `Initialize`.
    std::shared_ptr<AdView> GetAdView(AdSize size);
    /// The views not yet disposed, in creation order.
    std::vector<std::shared_ptr<AdView>> LiveViews() const;

private:
    friend class AdSdk;

    struct Video {
        double seconds = 0.0;
        bool started = false;
        double startTime = 0.0; // pump time at which it started
    };

    MediationManager(std::shared_ptr<SdkContext> context, std::string id);

    /// Advances the video clock to `unscaledNow` and delivers the completions queued before.
    void Pump(double unscaledNow);
    void Deliver(std::size_t completions);
    /// Back to just-built: no video, queue, subscribers or views, not initialised.
    void Reset();
    void Warn(const std::string& text) const;

    std::shared_ptr<SdkContext> context_;
    std::string id_;
    bool initialized_ = false;
    double videoSeconds_ = kDefaultVideoSeconds;
    std::optional<Video> video_;
    std::size_t pendingCompletions_ = 0;
    std::optional<double> lastPump_;
    std::vector<std::pair<SubscriptionToken, std::function<void()>>> subscribers_;
    std::vector<std::shared_ptr<AdView>> views_;
};

} // namespace kit::ads
