/*
 * Tests the ad SDK object, which hands out mediation managers by id and advances them through
 * Pump, and the host component that pumps it from a running engine. The AdsTest cases use a
 * standalone SDK and pass the time in by hand. The AdSdkHostTest cases use the SDK belonging to an
 * engine, where frames supply the time and the host attaches the engine's log.
 */
#include "kit/ads/AdSdk.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "kit/ads/AdSdkHost.h"
#include "kit/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit::ads::test {
namespace {

TEST_F(AdsTest, ManagersComeOnlyForConfiguredIds) {
    ASSERT_EQ(sdk.managerIds(), std::vector<std::string>{"serpentine-main"});
    // Asking again for an id that is already built returns the same manager, not a second one.
    EXPECT_EQ(sdk.BuildMediationManager(sdk.managerIds().front()), manager);
    EXPECT_EQ(sdk.BuildMediationManager("nobody"), nullptr);
    EXPECT_TRUE(Warned("'nobody'"));

    // The new list replaces the old one for later requests, so even a manager that was already
    // built can no longer be obtained by its id.
    sdk.SetManagerIds({"alpha", "beta"});
    EXPECT_EQ(sdk.BuildMediationManager("serpentine-main"), nullptr);
    const auto beta = sdk.BuildMediationManager("beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->id(), "beta");
}

TEST_F(AdsTest, IntegrationReportNamesManagersAndMissingOptions) {
    // A separate log keeps the report apart from the warnings the SDK writes to the fixture's log.
    engine::Log report;
    report.SetEcho(false);
    sdk.ValidateIntegration(report);
    EXPECT_TRUE(report.Contains("'serpentine-main': built, initialised"));
    EXPECT_TRUE(report.Contains("main thread", engine::LogLevel::Warning));

    // Without clearing, the main thread warning from the first report would still be found by the
    // last check.
    report.Clear();
    sdk.SetEventsOnMainThread(true);
    sdk.SetManagerIds({});
    sdk.ValidateIntegration(report);
    EXPECT_TRUE(report.Contains("no mediation manager configured", engine::LogLevel::Warning));
    EXPECT_FALSE(report.Contains("main thread", engine::LogLevel::Warning));
}

TEST_F(AdsTest, ResetStopsEverythingButKeepsHandles) {
    Record("paid");
    const auto view = manager->GetAdView(AdSize::StandardBanner);
    manager->ShowAd(AdType::Rewarded);
    // Leaves a completion waiting for the next pump, so the reset has something to discard. The
    // pump after it would deliver "paid" if the completion survived.
    manager->CompleteAd();
    sdk.SetEventsOnMainThread(true);
    sdk.SetManagerIds({"other"});

    sdk.Reset();
    sdk.Pump(0.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(manager->subscriberCount(), 0u);
    EXPECT_FALSE(manager->initialized());
    EXPECT_TRUE(view->disposed());
    EXPECT_FALSE(sdk.eventsOnMainThread());
    // Two effects in one check: the configured ids are back to the default after "other", and the
    // manager object is the one handed out before the reset.
    EXPECT_EQ(sdk.BuildMediationManager(AdSdk::kDefaultManagerId), manager);
}

// The host drives its engine's SDK, which starts fresh with the engine.
class AdSdkHostTest : public ::testing::Test {
protected:
    engine::Engine engine{{.echoLog = false}};
};

TEST_F(AdSdkHostTest, PumpsWithRealTimeWhileTheGameIsPaused) {
    engine.CreateObject("Ads")->AddComponent<AdSdkHost>();
    EXPECT_EQ(AdSdk::Instance(engine).log(), &engine.log());

    const auto manager = AdSdk::Instance(engine).BuildMediationManager(AdSdk::kDefaultManagerId);
    manager->Initialize();
    int completed = 0;
    manager->SubscribeRewardedCompleted([&] { ++completed; });
    manager->ShowAd(AdType::Rewarded);
    // Stops scaled game time, so the countdown can only move if the host pumps with unscaled time.
    engine.time().SetTimeScale(0.0f);

    // The first pump only starts the clock, so 30 frames of one second play 29 of the 30 seconds.
    // The 31st frame completes the video.
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame(1.0f);
    }
    EXPECT_EQ(completed, 0);
    EXPECT_DOUBLE_EQ(manager->remainingSeconds(), 1.0);
    engine.RunFrame(1.0f);
    EXPECT_EQ(completed, 1);

    manager->ShowAd(AdType::Rewarded);
    manager->ShowAd(AdType::Rewarded);
    EXPECT_TRUE(engine.log().Contains("already playing", engine::LogLevel::Warning));
}

TEST_F(AdSdkHostTest, DestroyedHostDetachesItsLog) {
    auto* object = engine.CreateObject("Ads");
    object->AddComponent<AdSdkHost>();
    engine.Destroy(object);
    // The check comes after a full frame, so the log need not be detached at the moment Destroy is
    // called.
    engine.RunFrame();
    EXPECT_EQ(AdSdk::Instance(engine).log(), nullptr);
}

} // namespace
} // namespace kit::ads::test
