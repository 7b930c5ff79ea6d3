/*
 * Tests how a rewarded video runs and how its completion reaches subscribers. Pump takes a clock
 * reading, not a time step, and the played time grows by the difference between readings. A
 * finished video queues a completion, and callbacks run only inside a pump, whether the video ran
 * out or was completed by hand.
 */
#include "kit/ads/MediationManager.h"

#include "kit/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit::ads::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(AdsTest, VideoCompletesAtTheFirstPumpAfterItsLength) {
    Record("paid");
    sdk.Pump(10.0);
    manager->ShowAd(AdType::Rewarded);
    EXPECT_TRUE(manager->IsPlaying());
    EXPECT_TRUE(calls.empty());

    // The clock starts at the first pump after the request, not at the pump before it.
    sdk.Pump(10.5);
    EXPECT_DOUBLE_EQ(manager->remainingSeconds(), 30.0);
    // 40.25 - 10.5 = 29.75 seconds played, which leaves 0.25 of the 30. The next pump at 40.5
    // makes exactly 30, and reaching the length is enough to complete. These readings are exact in
    // binary, so no rounding blurs the boundary.
    sdk.Pump(40.25);
    EXPECT_DOUBLE_EQ(manager->remainingSeconds(), 0.25);
    EXPECT_TRUE(calls.empty());

    sdk.Pump(40.5);
    EXPECT_EQ(calls, Calls{"paid"});
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_DOUBLE_EQ(manager->remainingSeconds(), 0.0);

    // A completion is delivered once; later pumps must not repeat it.
    sdk.Pump(100.0);
    EXPECT_EQ(calls, Calls{"paid"});
}

TEST_F(AdsTest, ClosedVideoRaisesNothingAndCompletedOneWaitsForThePump) {
    Record("paid");
    manager->ShowAd(AdType::Rewarded);
    sdk.Pump(0.0);
    // Closing drops the video without queueing a completion, so even a pump far beyond its length
    // delivers nothing.
    manager->CloseAd();
    EXPECT_FALSE(manager->IsPlaying());
    sdk.Pump(100.0);
    EXPECT_TRUE(calls.empty());

    manager->ShowAd(AdType::Rewarded);
    sdk.Pump(101.0);
    // Ends the video at once but only queues the completion. The callback waits for the next pump,
    // however soon that comes.
    manager->CompleteAd();
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(manager->pendingCompletions(), 1u);
    sdk.Pump(101.1);
    EXPECT_EQ(calls, Calls{"paid"});
    EXPECT_EQ(manager->pendingCompletions(), 0u);
}

TEST_F(AdsTest, ShowWhilePlayingIsIgnored) {
    Record("paid");
    manager->ShowAd(AdType::Rewarded);
    sdk.Pump(0.0);
    sdk.Pump(20.0);
    // The second request neither restarts the clock nor queues another video: 20 of 30 seconds
    // stay played. The pump at 90 below would expose a queued one, as it comes 60 seconds after
    // the first video ends.
    manager->ShowAd(AdType::Rewarded);
    EXPECT_TRUE(Warned("already playing"));
    EXPECT_DOUBLE_EQ(manager->remainingSeconds(), 10.0);

    sdk.Pump(30.0);
    sdk.Pump(90.0);
    EXPECT_EQ(calls, Calls{"paid"});
}

TEST_F(AdsTest, NothingShowsBeforeInitialise) {
    // The list is replaced as a whole, so the default id is repeated to keep it configured beside
    // the new one.
    sdk.SetManagerIds({std::string(AdSdk::kDefaultManagerId), "second"});
    const auto fresh = sdk.BuildMediationManager("second");
    ASSERT_NE(fresh, nullptr);
    fresh->ShowAd(AdType::Rewarded);
    EXPECT_FALSE(fresh->IsPlaying());
    EXPECT_EQ(fresh->GetAdView(AdSize::StandardBanner), nullptr);
    EXPECT_TRUE(Warned("before initialise"));
}

TEST_F(AdsTest, VideoLengthIsConfigurable) {
    manager->SetVideoSeconds(5.0);
    // Each refused value leaves the earlier length of 5 seconds in place.
    for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        manager->SetVideoSeconds(bad);
    }
    EXPECT_DOUBLE_EQ(manager->videoSeconds(), 5.0);
    EXPECT_TRUE(Warned("refused"));

    Record("paid");
    manager->ShowAd(AdType::Rewarded);
    sdk.Pump(1.0);
    // The clock started at 1.0, so 4.9 seconds have played here and the full 5 at 6.0.
    sdk.Pump(5.9);
    EXPECT_TRUE(calls.empty());
    sdk.Pump(6.0);
    EXPECT_EQ(calls, Calls{"paid"});
}

TEST_F(AdsTest, ClockRestartKeepsThePlayedTime) {
    Record("paid");
    sdk.Pump(100.0);
    manager->ShowAd(AdType::Rewarded);
    sdk.Pump(100.0);
    sdk.Pump(110.0);
    // A reading lower than the last one takes nothing away from the 10 seconds already played and
    // becomes the new base. The remaining 20 seconds are then counted from 0, which puts
    // completion at 20.0.
    sdk.Pump(0.0); // a new engine's clock
    EXPECT_DOUBLE_EQ(manager->remainingSeconds(), 20.0);
    sdk.Pump(19.0);
    EXPECT_TRUE(calls.empty());
    sdk.Pump(20.0);
    EXPECT_EQ(calls, Calls{"paid"});
}

TEST_F(AdsTest, SubscribersRunInOrderAndRemovedOnesGetNothing) {
    const SubscriptionToken first = Record("first");
    const SubscriptionToken second = Record("second");
    EXPECT_NE(first, second);

    manager->ShowAd(AdType::Rewarded);
    manager->CompleteAd();
    sdk.Pump(0.0);
    EXPECT_EQ(calls, (Calls{"first", "second"}));

    // Removed after the video completed but before delivery: nothing for it.
    manager->ShowAd(AdType::Rewarded);
    manager->CompleteAd();
    // Subscribers are looked up at delivery, not when the video completes, so only "second" is
    // called below. A token already removed, or an empty one, gives false.
    EXPECT_TRUE(manager->Unsubscribe(first));
    EXPECT_FALSE(manager->Unsubscribe(first));
    EXPECT_FALSE(manager->Unsubscribe(SubscriptionToken{}));
    sdk.Pump(1.0);
    EXPECT_EQ(calls, (Calls{"first", "second", "second"}));

    EXPECT_TRUE(manager->Unsubscribe(second));
    manager->ShowAd(AdType::Rewarded);
    manager->CompleteAd();
    sdk.Pump(2.0);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(AdsTest, ThrowingSubscriberDoesNotStopTheOthers) {
    // Subscribed first, so its exception is thrown before the other callback has had its turn.
    manager->SubscribeRewardedCompleted([] { throw std::runtime_error("reward broke"); });
    Record("after");
    manager->ShowAd(AdType::Rewarded);
    manager->CompleteAd();
    sdk.Pump(0.0);
    EXPECT_EQ(calls, Calls{"after"});
    EXPECT_TRUE(log.Contains("reward broke", engine::LogLevel::Error));
}

TEST_F(AdsTest, SubscriberMayChangeSubscriptionsAndStartAVideoWhileDelivered) {
    // Both tokens are captured by reference because the callback exists before either is assigned;
    // by the time a pump runs it, both hold their values.
    SubscriptionToken self;
    SubscriptionToken later;
    self = manager->SubscribeRewardedCompleted([&] {
        calls.push_back("self");
        manager->Unsubscribe(self);
        // Removing a subscriber that is still waiting for its turn in the current delivery keeps
        // it from being called. One added during the delivery is not called until the next
        // completion.
        manager->Unsubscribe(later);
        Record("added");
        manager->ShowAd(AdType::Rewarded);
        manager->CompleteAd();
    });
    later = Record("later");

    manager->ShowAd(AdType::Rewarded);
    manager->CompleteAd();
    sdk.Pump(0.0);
    // The video completed inside the callback is delivered by the next pump, to those
    // subscribed by then.
    EXPECT_EQ(calls, Calls{"self"});
    sdk.Pump(1.0);
    EXPECT_EQ(calls, (Calls{"self", "added"}));
}

} // namespace
} // namespace kit::ads::test
