/*
 * Runs one rewarded video at a time and tells subscribers when it has finished. ShowAd only
 * records the video; Pump starts its clock, notices its end and queues a completion, and Deliver
 * then calls the subscribers. CompleteAd queues a completion directly, while CloseAd drops the
 * video without one. Banner views are made and listed here too. ShowAd and GetAdView refuse until
 * Initialize has run, but subscribing and setting the video length work before it.
 */
#include "kit/ads/MediationManager.h"

#include "kit/ads/SdkContext.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace kit::ads {

MediationManager::MediationManager(std::shared_ptr<SdkContext> context, std::string id)
    : context_(std::move(context)), id_(std::move(id)) {}

MediationManager::~MediationManager() = default;

void MediationManager::Warn(const std::string& text) const {
    context_->Warning("ads: manager '" + id_ + "': " + text);
}

void MediationManager::Initialize() {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    context_->Info("ads: manager '" + id_ + "' initialised");
}

SubscriptionToken MediationManager::SubscribeRewardedCompleted(std::function<void()> callback) {
    // Calling an empty std::function throws, so it is turned away here; the caller gets the
    // default token, for which Unsubscribe returns false.
    if (!callback) {
        Warn("empty rewarded-completed callback refused");
        return {};
    }
    const SubscriptionToken token{++context_->lastToken};
    subscribers_.emplace_back(token, std::move(callback));
    return token;
}

bool MediationManager::Unsubscribe(SubscriptionToken token) {
    const auto found = std::find_if(subscribers_.begin(), subscribers_.end(),
                                    [&](const auto& entry) { return entry.first == token; });
    if (!token.valid() || found == subscribers_.end()) {
        return false;
    }
    subscribers_.erase(found);
    return true;
}

void MediationManager::ShowAd(AdType type) {
    if (!initialized_) {
        Warn(std::string("show ") + ToString(type) + " ad before initialise ignored");
        return;
    }
    if (video_) {
        Warn(std::string("show ") + ToString(type) + " ad ignored: a video is already playing");
        return;
    }
    // The length is copied now, so a later SetVideoSeconds affects only videos shown after it. The
    // clock starts at the next Pump, so the wait until then does not count as played.
    video_ = Video{.seconds = videoSeconds_};
    context_->Info("ads: manager '" + id_ + "': " + ToString(type) + " video started");
}

void MediationManager::CloseAd() {
    if (!video_) {
        return;
    }
    // pendingCompletions_ is left alone: this video pays nothing, but a completion already queued
    // is still delivered.
    video_.reset();
    context_->Info("ads: manager '" + id_ + "': video closed early");
}

void MediationManager::CompleteAd() {
    if (!video_) {
        Warn("complete ad ignored: no video is playing");
        return;
    }
    video_.reset();
    // Subscribers are not called from here; they hear of it in the next Pump, even when this call
    // comes from one of them.
    ++pendingCompletions_;
}

double MediationManager::remainingSeconds() const {
    if (!video_) {
        return 0.0;
    }
    // A video that no Pump has seen yet has no start time, so its full length is left. After that
    // the value is as of the last pump and stands still between pumps.
    if (!video_->started || !lastPump_) {
        return video_->seconds;
    }
    return std::max(0.0, video_->seconds - (*lastPump_ - video_->startTime));
}

void MediationManager::SetVideoSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        Warn("video length " + std::to_string(seconds) + " refused");
        return;
    }
    videoSeconds_ = seconds;
}

std::shared_ptr<AdView> MediationManager::GetAdView(AdSize size) {
    if (!initialized_) {
        Warn(std::string("get ") + ToString(size) + " view before initialise refused");
        return nullptr;
    }
    std::erase_if(views_, [](const auto& view) { return view->disposed(); });
    // The constructor is private and open to this class as a friend; std::make_shared could not
    // reach it.
    auto view = std::shared_ptr<AdView>(new AdView(context_, ++context_->lastViewId, size));
    views_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<AdView>> MediationManager::LiveViews() const {
    std::vector<std::shared_ptr<AdView>> live;
    for (const auto& view : views_) {
        if (!view->disposed()) {
            live.push_back(view);
        }
    }
    return live;
}

void MediationManager::Pump(double unscaledNow) {
    if (!std::isfinite(unscaledNow)) {
        Warn("pump at a non-finite time ignored");
        return;
    }
    // The host's clock may restart (a new engine in the same process). Shift the video's start
    // along so the time it has already played is kept rather than lost or doubled.
    if (lastPump_ && unscaledNow < *lastPump_ && video_ && video_->started) {
        // If a video started at 90 and the last pump was at 100, a restart at 2 moves the start to
        // 90 - 98 = -8, so 10 seconds still count as played.
        video_->startTime -= *lastPump_ - unscaledNow;
    }
    lastPump_ = unscaledNow;
    if (video_) {
        if (!video_->started) {
            video_->started = true;
            video_->startTime = unscaledNow;
        }
        // Tested in the same pump that starts the clock, so a video of zero length completes at
        // once.
        if (unscaledNow - video_->startTime >= video_->seconds) {
            video_.reset();
            ++pendingCompletions_;
        }
    }
    // Take the queue first: a completion raised by a subscriber waits for the next pump.
    const std::size_t due = std::exchange(pendingCompletions_, 0);
    // The video and the queue are settled before any callback runs, so a subscriber may call
    // ShowAd straight away; that video starts at the next pump.
    Deliver(due);
}

void MediationManager::Deliver(std::size_t completions) {
    // The token list is made afresh for each completion, so a subscriber added during the first of
    // two is called for the second.
    for (std::size_t i = 0; i < completions; ++i) {
        context_->Info("ads: manager '" + id_ + "': rewarded video completed");
        // Who is called is fixed when delivery starts; one removed meanwhile is skipped.
        std::vector<SubscriptionToken> tokens;
        tokens.reserve(subscribers_.size());
        for (const auto& entry : subscribers_) {
            tokens.push_back(entry.first);
        }
        for (const SubscriptionToken token : tokens) {
            // Searched again by token because an earlier callback may have added or removed
            // entries, which would invalidate a kept iterator or index.
            const auto found =
                std::find_if(subscribers_.begin(), subscribers_.end(),
                             [&](const auto& entry) { return entry.first == token; });
            if (found == subscribers_.end()) {
                continue;
            }
            // A copy: the callback may unsubscribe itself while it runs.
            const std::function<void()> callback = found->second;
            // An exception is logged and stops here, so the remaining subscribers and completions
            // still get their turn.
            try {
                callback();
            } catch (const std::exception& error) {
                context_->Error("ads: manager '" + id_ +
                                "': rewarded-completed subscriber threw: " + error.what());
            } catch (...) {
                context_->Error("ads: manager '" + id_ +
                                "': rewarded-completed subscriber threw a non-standard exception");
            }
        }
    }
}

void MediationManager::Reset() {
    for (const auto& view : views_) {
        // The fields are set directly, since Dispose would log a warning for a view that is
        // already disposed but still listed.
        view->active_ = false;
        view->disposed_ = true;
    }
    views_.clear();
    // If a callback calls Reset, the tokens left in that delivery are no longer found and Deliver
    // skips them.
    subscribers_.clear();
    video_.reset();
    pendingCompletions_ = 0;
    lastPump_.reset();
    videoSeconds_ = kDefaultVideoSeconds;
    initialized_ = false;
}

} // namespace kit::ads
