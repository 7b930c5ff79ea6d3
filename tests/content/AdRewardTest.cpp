// Rewarded videos for coins, played through the playtest driver: the lobby's video button, the
// ad manager that survives scene loads, and the wallet of the showroom.

#include "LobbyPlayFixture.h"

#include "engine/runtime/Engine.h"
#include "game/ads/ManagerForAds.h"
#include "game/garage/T_Money.h"
#include "kit/ads/AdSdk.h"

#include <gtest/gtest.h>

#include <string>

namespace content::test {
namespace {

using AdRewardPlay = LobbyPlay;
using game::ManagerForAds;

TEST_F(AdRewardPlay, WatchedVideoPaysFiveThousandAndUsesOneOfTheBudget) {
    Launch({{"Coins", 1200}, {"canShowAds", 10}});
    Play(R"(
press Canvas/Menu/Ads
# Nothing is paid while the video plays.
expect pref Coins = 1200
expect pref canShowAds = 10
ad complete
expect pref Coins = 6200
expect text Canvas/Wallet/Coins = "6,200 $"
expect pref canShowAds = 9
expect text Canvas/Menu/Ads/Left = "9"
)");
}

TEST_F(AdRewardPlay, ClosedEarlyPaysNothing) {
    Launch({{"Coins", 1200}, {"canShowAds", 10}});
    Play(R"(
press Canvas/Menu/Ads
ad close
expect pref Coins = 1200
expect text Canvas/Wallet/Coins = "1,200 $"
expect pref canShowAds = 10
expect text Canvas/Menu/Ads/Left = "10"
)");
    // With no video left to end, both commands are script errors.
    for (const char* line : {"ad complete", "ad close"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), app::kExitScriptError);
        EXPECT_NE(errors.find("none is playing"), std::string::npos) << errors;
    }
}

// The video shows over the lobby for its 30 s with the seconds left and a way out; closing it
// early pays nothing, watching it to the end pays, and either way the lobby comes back.
TEST_F(AdRewardPlay, ThePlayingVideoShowsItsCountdownAndCloses) {
    struct Case {
        const char* ending;
        int coins;
        int budget;
    };
    for (const Case c :
         {Case{"press AdManager/AdVideo/Close", 1200, 10}, Case{"wait 20.1", 6200, 9}}) {
        SCOPED_TRACE(c.ending);
        Launch({{"Coins", 1200}, {"canShowAds", 10}});
        Play(std::string(R"(
expect active AdManager/AdVideo false
press Canvas/Menu/Ads
expect active AdManager/AdVideo true
expect text AdManager/AdVideo/Countdown = "30"
wait 10
expect text AdManager/AdVideo/Countdown = "20"
expect active AdManager/AdVideo/Close true
)") + c.ending +
             R"(
frames 1
expect active AdManager/AdVideo false
expect pref Coins = )" +
             std::to_string(c.coins) + "\nexpect pref canShowAds = " + std::to_string(c.budget) +
             "\n");
        // Drawn last: nothing of the lobby lies over the video.
        EXPECT_EQ(engine().roots().back()->gameObject().name(), "AdManager");
    }
}

TEST_F(AdRewardPlay, TenVideosThenTheButtonDoesNothing) {
    Launch({{"Coins", 0}});
    std::string script;
    for (int i = 0; i < 10; ++i) {
        script += "press Canvas/Menu/Ads\nad complete\n";
    }
    script += R"(
expect pref canShowAds = 0
expect text Canvas/Menu/Ads/Left = "0"
expect pref Coins = 50000
expect text Canvas/Wallet/Coins = "50,000 $"
press Canvas/Menu/Ads
)";
    Play(script);
    EXPECT_FALSE(ManagerForAds::_manager(engine())->IsPlaying());
    EXPECT_EQ(Run("ad complete"), app::kExitScriptError);
}

TEST_F(AdRewardPlay, NegativeBudgetFromBadSavedDataGrantsNoVideo) {
    Launch({{"Coins", 1200}, {"canShowAds", -3}});
    Play(R"(
expect text Canvas/Menu/Ads/Left = "-3"
press Canvas/Menu/Ads
expect pref canShowAds = -3
expect pref Coins = 1200
)");
    EXPECT_FALSE(ManagerForAds::_manager(engine())->IsPlaying());
}

TEST_F(AdRewardPlay, BalanceNearTheLimitWrapsAroundLikeA32BitNumber) {
    Launch({{"Coins", 2147483000}, {"canShowAds", 10}});
    Play(R"(
press Canvas/Menu/Ads
ad complete
expect pref Coins = -2147479296
expect text Canvas/Wallet/Coins = "-2,147,479,296 $"
expect pref canShowAds = 9
)");
}

TEST_F(AdRewardPlay, RewardThenPurchaseInTheSameVisitKeepsBoth) {
    // Car 1 costs 10,000: out of reach before the video, within reach after it.
    Launch({{"Coins", 6000}, {"canShowAds", 10}});
    Play(R"(
press Canvas/Menu/Ads
ad complete
press Canvas/Pages/Garage/Showroom/SelectButtons/NextCar
press Canvas/Pages/Garage/Showroom/SelectButtons/Buy
expect active Canvas/Pages/Garage/Showroom/Shop false
expect pref Car1 = 3
expect pref Coins = 1000
expect text Canvas/Wallet/Coins = "1,000 $"
)");
    EXPECT_EQ(engine().FindObjectOfType<game::T_Money>()->totalMoney, 1000);

    Launch(); // what was saved is what the next start shows
    Play(R"(expect text Canvas/Wallet/Coins = "1,000 $")");
}

TEST_F(AdRewardPlay, LobbyLoadedAgainPaysOncePerVideoAndShowsOnItsOwnLabels) {
    Launch({{"Coins", 1200}, {"canShowAds", 10}});
    Play(R"(
load 0
load 0
press Canvas/Menu/Ads
ad complete
expect pref Coins = 6200
expect text Canvas/Wallet/Coins = "6,200 $"
expect pref canShowAds = 9
expect text Canvas/Menu/Ads/Left = "9"
)");
    EXPECT_EQ(engine().FindGameObjectsWithTag("ADS", true).size(), 1u);
    EXPECT_EQ(ManagerForAds::_manager(engine())->subscriberCount(), 1u);
}

TEST_F(AdRewardPlay, AdManagerOutlivesTheLobbyAndShowsOneBannerAtATime) {
    Launch();
    Play("load FreeRide\nexpect scene FreeRide");
    ManagerForAds* ads = ManagerForAds::Find(engine());
    ASSERT_NE(ads, nullptr);

    ads->ShowBanner();
    ads->ShowBanner();
    const auto views = kit::ads::AdSdk::Instance(engine()).LiveViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views.front()->active());
    ads->HideBanner();
    EXPECT_TRUE(kit::ads::AdSdk::Instance(engine()).LiveViews().empty());
}

} // namespace
} // namespace content::test
