/*
 * Keeps the configured identifiers and the managers built from them, and passes each frame's time
 * on to those managers. A manager is made by the first BuildMediationManager call for a configured
 * identifier and then stays in the list, even across Reset, so handles held by callers keep naming
 * the same object. One shared context carries the log pointer and the token and view counters to
 * everything built here.
 */
#include "kit/ads/AdSdk.h"

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"
#include "kit/ads/SdkContext.h"

#include <algorithm>
#include <utility>

namespace kit::ads {

AdSdk& AdSdk::Instance(engine::Engine& engine) {
    return engine.services().Get<AdSdk>();
}

AdSdk::AdSdk() : context_(std::make_shared<SdkContext>()) {}

// Managers and views given out may outlive the SDK; they keep the context, so clear its log
// rather than leave them a pointer nobody will detach.
AdSdk::~AdSdk() {
    context_->log = nullptr;
}

engine::Log* AdSdk::log() const {
    return context_->log;
}

void AdSdk::SetLog(engine::Log* log) {
    context_->log = log;
}

void AdSdk::ValidateIntegration(engine::Log& log) const {
    std::string ids;
    for (const std::string& id : managerIds_) {
        // The separator is chosen while ids is still empty, so identifiers a and b give 'a', 'b'
        // with no leading comma.
        ids += (ids.empty() ? "" : ", ") + ("'" + id + "'");
    }
    log.Info("ads: integration check: " + std::to_string(managerIds_.size()) +
             " manager(s) configured" + (ids.empty() ? "" : ": " + ids));
    if (managerIds_.empty()) {
        log.Warning("ads: integration check: no mediation manager configured; no ad can show");
    }
    for (const std::string& id : managerIds_) {
        const auto built = std::find_if(managers_.begin(), managers_.end(),
                                        [&](const auto& manager) { return manager->id() == id; });
        const char* state = built == managers_.end()  ? "not built"
                            : (*built)->initialized() ? "built, initialised"
                                                      : "built, not initialised";
        log.Info("ads: integration check: manager '" + id + "': " + state);
    }
    if (eventsOnMainThread_) {
        log.Info("ads: integration check: events are delivered on the main thread");
    } else {
        log.Warning("ads: integration check: events are not set to arrive on the main thread");
    }
}

std::shared_ptr<MediationManager> AdSdk::BuildMediationManager(std::string_view id) {
    // Checked before the built managers, so a manager whose identifier SetManagerIds has dropped
    // is refused here, although it still exists and is still pumped.
    if (std::find(managerIds_.begin(), managerIds_.end(), id) == managerIds_.end()) {
        context_->Warning("ads: no mediation manager is configured as '" + std::string(id) + "'");
        return nullptr;
    }
    for (const auto& manager : managers_) {
        if (manager->id() == id) {
            return manager;
        }
    }
    auto manager =
        std::shared_ptr<MediationManager>(new MediationManager(context_, std::string(id)));
    managers_.push_back(manager);
    return manager;
}

void AdSdk::Pump(double unscaledNow) {
    // A copy: a subscriber may build another manager while events are delivered.
    const auto managers = managers_;
    for (const auto& manager : managers) {
        manager->Pump(unscaledNow);
    }
}

std::shared_ptr<MediationManager> AdSdk::PlayingManager() const {
    for (const auto& manager : managers_) {
        if (manager->IsPlaying()) {
            return manager;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<AdView>> AdSdk::LiveViews() const {
    std::vector<std::shared_ptr<AdView>> live;
    for (const auto& manager : managers_) {
        // LiveViews returns its vector by value, so moving the handles out takes nothing from the
        // manager's own list.
        for (auto& view : manager->LiveViews()) {
            live.push_back(std::move(view));
        }
    }
    return live;
}

void AdSdk::Reset() {
    for (const auto& manager : managers_) {
        manager->Reset();
    }
    eventsOnMainThread_ = false;
    // A manager built under another identifier stays in managers_, but can be fetched again only
    // once that identifier is configured.
    managerIds_ = {std::string(kDefaultManagerId)};
}

} // namespace kit::ads
