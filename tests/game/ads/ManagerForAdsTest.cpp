/*
 * Follows the ad manager from start-up through rewarded videos and banners to its removal,
 * checking saved values, labels and the state of the ad SDK. Most tests save a balance and a video
 * budget, create the manager, run one frame to start it, then play a video and run another frame,
 * because the reward is delivered between frames. A completed CoinsReward video adds 5000 coins
 * and takes one video from the budget. The mediation manager and the last banner are looked up per
 * engine rather than on the component, so they can still be examined after the component is gone.
 */
#include "game/ads/ManagerForAds.h"

#include "engine/log/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsTestSupport.h"
#include "game/state/SavedKeys.h"
#include "kit/ads/AdSdk.h"
#include "kit/ads/AdSdkHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace game::test {
namespace {

using kit::ads::AdSdk;

class ManagerForAdsTest : public AdsEngineTest {
protected:
    /// A started ad manager with the balance and budget given.
    ManagerForAds* Started(int32_t coins = 1200, int32_t budget = 10) {
        // Both values are saved before the manager exists, so start-up and the later reward find
        // them in place.
        state::Write(engine.prefs(), state::Coins, coins);
        state::Write(engine.prefs(), state::CanShowAds, budget);
        ManagerForAds* ads = MakeAdManager();
        // Creation alone does not start the manager; its start-up runs in this frame, and requests
        // made earlier play nothing.
        engine.RunFrame();
        return ads;
    }

    /// Plays a rewarded video tagged `tag` and ends it as `complete` says, then runs a frame.
    void Watch(ManagerForAds& ads, const std::string& tag, bool complete = true) {
        ads.ShowRewardedVideo(tag);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run.
        ASSERT_TRUE(ManagerForAds::_manager(engine)->IsPlaying());
        if (complete) {
            ManagerForAds::_manager(engine)->CompleteAd();
        } else {
            ManagerForAds::_manager(engine)->CloseAd();
        }
        // The end of the video only queues its result. Without this frame the balance and labels
        // would still show their old values.
        engine.RunFrame();
    }
};

TEST_F(ManagerForAdsTest, StartUpSetsUpTheSdkOnceAndSurvivesSceneLoads) {
    ManagerForAds* ads = Started();

    const AdSdk& sdk = AdSdk::Instance(engine);
    EXPECT_TRUE(sdk.eventsOnMainThread());
    ASSERT_NE(ManagerForAds::_manager(engine), nullptr);
    // With several ids configured, the first one in the list is the one used.
    EXPECT_EQ(ManagerForAds::_manager(engine)->id(), sdk.managerIds().front());
    EXPECT_TRUE(ManagerForAds::_manager(engine)->initialized());
    // One subscriber means one payment per video; a second subscription would pay the same reward
    // twice.
    EXPECT_EQ(ManagerForAds::_manager(engine)->subscriberCount(), 1u);
    EXPECT_TRUE(engine.log().Contains("ads: integration check"));
    EXPECT_TRUE(ads->gameObject().persistent());
    // The SDK is pumped from the ad manager's own object, with the engine's log attached.
    EXPECT_NE(ads->gameObject().GetComponent<kit::ads::AdSdkHost>(), nullptr);
    EXPECT_EQ(sdk.log(), &engine.log());
}

TEST_F(ManagerForAdsTest, WatchedCoinsRewardPaysBetweenFramesAndUsesOneVideo) {
    ManagerForAds* ads = Started(1200, 10);

    ads->ShowRewardedVideo("CoinsReward");
    ManagerForAds::_manager(engine)->CompleteAd();
    // Delivered on the main thread between frames, not from inside the SDK call.
    EXPECT_EQ(Pref("Coins"), 1200);
    engine.RunFrame();

    // 1200 + 5000 = 6200, and the budget goes from 10 to 9. The labels must show the new values in
    // the same frame.
    EXPECT_EQ(Pref("Coins"), 6200);
    EXPECT_EQ(ads->moneyy->text(), "6,200 $");
    EXPECT_EQ(Pref("canShowAds"), 9);
    EXPECT_EQ(ads->canShowADS->text(), "9");
    EXPECT_EQ(ads->_currentMethods, "CoinsReward"); // kept until the next request
}

TEST_F(ManagerForAdsTest, VideoRunningToItsEndPaysOnce) {
    ManagerForAds* ads = Started(0, 10);
    ManagerForAds::_manager(engine)->SetVideoSeconds(0.5);

    ads->ShowRewardedVideo("CoinsReward");
    // Two seconds run well past the half-second video, so a reward repeated on later frames would
    // show up as more than 5000 coins.
    engine.RunFor(2.0f);

    EXPECT_EQ(Pref("Coins"), 5000);
    EXPECT_EQ(ads->moneyy->text(), "5,000 $");
    EXPECT_EQ(Pref("canShowAds"), 9);
}

TEST_F(ManagerForAdsTest, ClosedEarlyOrOtherTagPaysNothing) {
    ManagerForAds* ads = Started(1200, 10);
    // Marker texts tell an untouched label from one rewritten with the same number, which the
    // saved values alone could not reveal.
    ads->canShowADS->SetText("before");
    ads->moneyy->SetText("before");

    // Each call breaks one condition: the first has the paying tag but no completion, the second
    // completes under a tag that pays nothing.
    Watch(*ads, "CoinsReward", /*complete=*/false);
    Watch(*ads, "SomethingElse");

    EXPECT_EQ(Pref("Coins"), 1200);
    EXPECT_EQ(Pref("canShowAds"), 10);
    EXPECT_EQ(ads->canShowADS->text(), "before");
    EXPECT_EQ(ads->moneyy->text(), "before");
}

TEST_F(ManagerForAdsTest, RewardWrapsAroundLikeA32BitBalance) {
    struct Case {
        int32_t coins;
        int32_t budget;
        int32_t coinsAfter;
        std::string coinsLabel;
        int32_t budgetAfter;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // In the first row 2147483547 + 5000 is 2147488547, which passes the 32-bit maximum;
    // subtracting 4294967296 gives -2147478749. The second row lands exactly on the maximum. In
    // the third the balance reaches 0, which the label shows with no digit before the sign.
    const std::vector<Case> cases = {
        {kMax - 100, 10, -2147478749, "-2,147,478,749 $", 9},
        {kMax - 5000, 1, kMax, "2,147,483,647 $", 0},
        // The reward does not check the budget (the lobby does); the lowest one stays lowest
        // rather than wrapping round to the most videos there can be.
        {-5000, kMin, 0, " $", kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        ManagerForAds* ads = Started(c.coins, c.budget);
        Watch(*ads, "CoinsReward");
        EXPECT_EQ(Pref("Coins"), c.coinsAfter);
        EXPECT_EQ(ads->moneyy->text(), c.coinsLabel);
        EXPECT_EQ(Pref("canShowAds"), c.budgetAfter);
        // All rows share one engine, and a second manager would be treated as a surplus copy.
        // Removing this one and running a frame clears the way for the next row.
        engine.Destroy(&ads->gameObject());
        engine.RunFrame();
    }
}

TEST_F(ManagerForAdsTest, RewardIsPaidWhenTheLabelsAreGone) {
    ManagerForAds* ads = Started(1200, 10);
    // The manager itself stays alive and only its labels go, so the payment must be saved without
    // anything to write on.
    engine.Destroy(&ads->canShowADS->gameObject());
    engine.Destroy(&ads->moneyy->gameObject());
    engine.RunFrame();

    Watch(*ads, "CoinsReward");

    EXPECT_EQ(Pref("Coins"), 6200);
    EXPECT_EQ(Pref("canShowAds"), 9);
    EXPECT_FALSE(engine.log().Contains("ManagerForAds", engine::LogLevel::Error));
}

TEST_F(ManagerForAdsTest, LobbyLoadedAgainKeepsOneManagerThatWritesToTheNewLabels) {
    std::vector<engine::Text*> budgetLabels;
    std::vector<engine::Text*> coinLabels;
    // Each load records its own labels, index 0 for the first and 1 for the second. They are noted
    // here because the second manager is gone by the time they are checked.
    engine.scenes().Register(0, "Lobby", [&](engine::Engine&) {
        ManagerForAds* ads = MakeAdManager();
        budgetLabels.push_back(ads->canShowADS.Get());
        coinLabels.push_back(ads->moneyy.Get());
    });
    state::Write(engine.prefs(), state::Coins, int32_t{1200});
    state::Write(engine.prefs(), state::CanShowAds, int32_t{10});
    engine.scenes().LoadScene(0);
    engine.RunFrame();
    ManagerForAds* first = ManagerForAds::Find(engine);
    ASSERT_NE(first, nullptr);
    engine.scenes().LoadScene(0);
    engine.RunFrame();
    engine.RunFrame();

    ASSERT_EQ(engine.FindGameObjectsWithTag("ADS").size(), 1u);
    // The earlier manager is the one that stays, so the pointer taken before the second load is
    // still good for the video below.
    EXPECT_EQ(ManagerForAds::Find(engine), first);
    EXPECT_EQ(ManagerForAds::_manager(engine)->subscriberCount(), 1u);
    // Start-up ran once, for the first manager only.
    const auto& lines = engine.log().Entries();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogEntry& line) {
                                return line.text.find("manager(s) configured") != std::string::npos;
                            }),
              1);
    // The copy's host went with it; the SDK still writes to this engine's log.
    EXPECT_EQ(AdSdk::Instance(engine).log(), &engine.log());
    ASSERT_EQ(budgetLabels.size(), 2u);

    Watch(*first, "CoinsReward");

    EXPECT_EQ(Pref("Coins"), 6200);
    EXPECT_EQ(Pref("canShowAds"), 9);
    // Index 1 belongs to the second load: the surviving manager has to take over the labels that
    // came with the removed copy.
    EXPECT_EQ(coinLabels[1]->text(), "6,200 $");
    EXPECT_EQ(budgetLabels[1]->text(), "9");
}

TEST_F(ManagerForAdsTest, BannerAtTheTopCentreAndNeverTwo) {
    ManagerForAds* ads = Started();

    ads->ShowBanner();
    ads->ShowBanner();

    // This list is a snapshot taken before the hide, so the later checks ask the SDK again instead
    // of reusing it.
    const auto live = AdSdk::Instance(engine).LiveViews();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.front(), ManagerForAds::_lastAdView(engine));
    EXPECT_TRUE(live.front()->active());
    EXPECT_EQ(live.front()->position(), kit::ads::AdPosition::TopCenter);
    EXPECT_EQ(live.front()->size(), kit::ads::AdSize::StandardBanner);

    ads->HideBanner();
    EXPECT_TRUE(AdSdk::Instance(engine).LiveViews().empty());
    EXPECT_EQ(ManagerForAds::_lastAdView(engine), nullptr);
    ads->HideBanner(); // nothing left to hide
}

TEST_F(ManagerForAdsTest, RequestsBeforeStartUpOrWithoutAManagerDoNothing) {
    ManagerForAds* ads = MakeAdManager(); // created, not started yet
    ads->ShowRewardedVideo("CoinsReward");
    ads->ShowBanner();
    // The tag is stored even though no video could play, so a stored tag is no sign of a running
    // ad.
    EXPECT_EQ(ads->_currentMethods, "CoinsReward");
    EXPECT_EQ(ManagerForAds::_lastAdView(engine), nullptr);

    // An SDK configured with no manager: start-up says so and requests stay harmless.
    engine.Destroy(&ads->gameObject());
    engine.RunFrame();
    // The list is emptied before the new manager starts, since start-up is when it picks its
    // mediation manager from these ids.
    AdSdk::Instance(engine).SetManagerIds({});
    ads = MakeAdManager("Unconfigured");
    engine.RunFrame();
    EXPECT_EQ(ManagerForAds::_manager(engine), nullptr);
    EXPECT_TRUE(engine.log().Contains("no mediation manager", engine::LogLevel::Error));
    ads->ShowRewardedVideo("CoinsReward");
    ads->ShowBanner();
    EXPECT_TRUE(AdSdk::Instance(engine).LiveViews().empty());
}

TEST_F(ManagerForAdsTest, RemovalUnsubscribesTheReward) {
    ManagerForAds* ads = Started(1200, 10);
    ads->ShowRewardedVideo("CoinsReward");
    // The video is still playing at this point, so its completion arrives after the receiver has
    // gone.
    engine.Destroy(&ads->gameObject());
    engine.RunFrame();

    EXPECT_EQ(ManagerForAds::_manager(engine)->subscriberCount(), 0u);
    ManagerForAds::_manager(engine)->CompleteAd();
    // The object that pumped the SDK was removed with the manager, so the test pumps by hand. A
    // reward still subscribed would be delivered here and raise the balance to 6200.
    AdSdk::Instance(engine).Pump(100.0);
    EXPECT_EQ(Pref("Coins"), 1200);
}

} // namespace
} // namespace game::test
