#include "game/ads/ManagerForAds.h"

#include "engine/log/Log.h"
#include "engine/math/IntMath.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/garage/T_Money.h"
#include "game/state/SavedKeys.h"
#include "game/state/Session.h"
#include "kit/TagsAndLayers.h"
#include "kit/ads/AdSdk.h"
#include "kit/ads/AdSdkHost.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace game {

namespace {
constexpr std::string_view kTag = kit::tag::kAds;
} // namespace

namespace {
ManagerForAds* FindOther(const engine::Engine& engine, const engine::GameObject* except) {
    for (engine::GameObject* object : engine.FindGameObjectsWithTag(kTag)) {
        if (object == except) {
            continue;
        }
        auto* manager = object->GetComponent<ManagerForAds>();
        if (manager != nullptr && !manager->leaving()) {
            return manager;
        }
    }
    return nullptr;
}
} // namespace

std::shared_ptr<kit::ads::MediationManager>& ManagerForAds::_manager(engine::Engine& engine) {
    return state::Session::Of(engine)._manager;
}

std::shared_ptr<kit::ads::AdView>& ManagerForAds::_lastAdView(engine::Engine& engine) {
    return state::Session::Of(engine)._lastAdView;
}

ManagerForAds* ManagerForAds::Find(const engine::Engine& engine) {
    return FindOther(engine, nullptr);
}

ManagerForAds* ManagerForAds::Survivor() const {
    return FindOther(engine(), &gameObject());
}

void ManagerForAds::Awake() {
    if (ManagerForAds* survivor = Survivor()) {
        // A lobby loaded again: the manager from the first load keeps the SDK subscription, and
        // from now on writes to the labels of this lobby, which is the one on screen.
        leaving_ = true;
        survivor->canShowADS = canShowADS;
        survivor->moneyy = moneyy;
        // Disabled first so its start-up never runs in the frame before it is gone.
        SetEnabled(false);
        Destroy(&gameObject());
        return;
    }
    engine().DontDestroyOnLoad(&gameObject());
    if (gameObject().GetComponent<kit::ads::AdSdkHost>() == nullptr) {
        gameObject().AddComponent<kit::ads::AdSdkHost>();
    }
}

void ManagerForAds::Start() {
    if (leaving_) {
        return;
    }
    kit::ads::AdSdk& sdk = kit::ads::AdSdk::Instance(engine());
    sdk.SetEventsOnMainThread(true);
    sdk.ValidateIntegration(log());
    if (sdk.managerIds().empty()) {
        log().Error(
            "ManagerForAds: the ad SDK has no mediation manager configured; no ad will show");
        _manager(engine()) = nullptr;
        return;
    }
    _manager(engine()) = sdk.BuildMediationManager(sdk.managerIds().front());
    if (_manager(engine()) == nullptr) {
        return; // the SDK has said why; requests do nothing from now on
    }
    _manager(engine())->Initialize();
    engine::Ref<ManagerForAds> self(this);
    subscription_ = _manager(engine())->SubscribeRewardedCompleted([self] {
        if (ManagerForAds* live = self.Get()) {
            live->CompleteReward();
        }
    });
}

void ManagerForAds::OnDestroy() {
    if (subscription_.valid() && _manager(engine()) != nullptr) {
        _manager(engine())->Unsubscribe(subscription_);
    }
    subscription_ = {};
}

void ManagerForAds::ShowRewardedVideo(std::string nameMethods) {
    _currentMethods = std::move(nameMethods);
    if (_manager(engine()) != nullptr) {
        _manager(engine())->ShowAd(kit::ads::AdType::Rewarded);
    }
}

void ManagerForAds::CompleteReward() {
    if (_currentMethods != kCoinsReward) {
        return;
    }
    engine::PrefStore& prefs = engine().prefs();
    // An open wallet holds its own copy of the balance: credit through it, so that its next
    // change (a purchase in the same visit) starts from the balance with the reward.
    if (auto* wallet = engine().FindObjectOfType<T_Money>()) {
        wallet->SetMoney(kRewardCoins);
    } else {
        state::Write(prefs, state::Coins,
                     engine::IntMath::WrapAdd(state::Read(prefs, state::Coins), kRewardCoins));
    }
    Show(moneyy, engine::FormatGroupPattern(state::Read(prefs, state::Coins)) + " $");
    // Only bad saved data gives the lowest value; stepping past it would wrap to the most videos
    // there can be, so it stays there (still none left).
    const int32_t budget = state::Read(prefs, state::CanShowAds);
    const int32_t left = budget == std::numeric_limits<int32_t>::min() ? budget : budget - 1;
    state::Write(prefs, state::CanShowAds, left);
    Show(canShowADS, engine::FormatInt(left));
}

void ManagerForAds::ShowBanner() {
    HideBanner();
    if (_manager(engine()) == nullptr) {
        return;
    }
    _lastAdView(engine()) = _manager(engine())->GetAdView(kit::ads::AdSize::StandardBanner);
    if (_lastAdView(engine()) != nullptr) {
        _lastAdView(engine())->SetPosition(kit::ads::AdPosition::TopCenter);
        _lastAdView(engine())->SetActive(true);
    }
}

void ManagerForAds::HideBanner() {
    if (_lastAdView(engine()) == nullptr) {
        return;
    }
    _lastAdView(engine())->SetActive(false);
    _lastAdView(engine())->Dispose();
    _lastAdView(engine()) = nullptr;
}

void ManagerForAds::Show(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* live = label.Get()) {
        live->SetText(std::move(text));
    }
}

} // namespace game
