#pragma once

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "kit/ads/AdTypes.h"
#include "kit/ads/AdView.h"
#include "kit/ads/MediationManager.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
class Text;
} // namespace engine

namespace game {

/// The game's one door to the ad SDK: starts it, plays rewarded videos that pay coins, and
/// shows a banner at the top centre.
///
/// Its object is tagged "ADS" in the lobby and survives every later scene change. A lobby
/// loaded again builds another copy; the copy hands its scene's labels to the manager that
/// survived and removes itself, so exactly one manager is subscribed to the SDK and it always
/// writes to the labels of the lobby on screen.
class ManagerForAds : public engine::Component {
public:
    /// The tag that pays 5000 coins when its video is watched to the end.
    static constexpr const char* kCoinsReward = "CoinsReward";
    static constexpr int kRewardCoins = 5000;

    /// Tag of the rewarded video requested last; only `kCoinsReward` pays.
    std::string _currentMethods;
    /// Shows the rewarded videos left ("canShowAds").
    engine::Ref<engine::Text> canShowADS;
    /// Shows the coin balance, grouped in threes, followed by " $".
    engine::Ref<engine::Text> moneyy;

    /// The engine's one mediation manager, held by its `state::Session`; null until the surviving
    /// manager has started, or when the SDK gave none. Lives as long as the engine, as the
    /// surviving object does.
    static std::shared_ptr<kit::ads::MediationManager>& _manager(engine::Engine& engine);
    /// The banner shown now, or null; held by the engine's `state::Session`.
    static std::shared_ptr<kit::ads::AdView>& _lastAdView(engine::Engine& engine);

    /// Keeps one manager: a later copy hands over its labels and destroys itself; the first
    /// one is kept across scene loads and gets the host that pumps the SDK every frame.
    void Awake() override;
    /// SDK set-up, for the surviving manager only.
    void Start() override;
    void OnDestroy() override;

    /// Remembers the tag and asks the SDK for a rewarded video; returns at once. Does nothing
    /// more before the SDK is set up.
    void ShowRewardedVideo(std::string nameMethods);
    /// Run by the SDK when a rewarded video was watched to the end: pays the reward.
    void CompleteReward();
    /// Replaces any banner with a new one at the top centre.
    void ShowBanner();
    /// Hides and releases the banner, if any.
    void HideBanner();

    /// Whether this is a copy made by a later lobby load, on its way out.
    bool leaving() const { return leaving_; }

    /// The ad manager in charge: the one on an object tagged "ADS" that is not a leaving copy;
    /// null when there is none.
    static ManagerForAds* Find(const engine::Engine& engine);

private:
    /// The manager in charge other than this one; null if none.
    ManagerForAds* Survivor() const;
    /// Writes a label if the scene still has it: a reward is paid whether or not it can be shown.
    static void Show(const engine::Ref<engine::Text>& label, std::string text);

    kit::ads::SubscriptionToken subscription_;
    bool leaving_ = false;
};

} // namespace game
