#pragma once

#include "engine/log/Log.h"
#include "kit/ads/AdSdk.h"
#include "kit/ads/MediationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kit::ads::test {

/// An SDK of the test's own with a quiet log and its default manager built and initialised.
class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        log.SetEcho(false);
        sdk.SetLog(&log);
        manager = sdk.BuildMediationManager(AdSdk::kDefaultManagerId);
        manager->Initialize();
    }

    /// Subscribes a callback that appends `label` to `calls`.
    SubscriptionToken Record(const std::string& label) {
        return manager->SubscribeRewardedCompleted([this, label] { calls.push_back(label); });
    }

    bool Warned(const std::string& fragment) const {
        return log.Contains(fragment, engine::LogLevel::Warning);
    }

    engine::Log log;
    AdSdk sdk;
    std::shared_ptr<MediationManager> manager;
    std::vector<std::string> calls;
};

} // namespace kit::ads::test
