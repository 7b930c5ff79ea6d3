#pragma once

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Culture.h"
#include "engine/ui/Text.h"
#include "game/ads/ManagerForAds.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace game::test {

/// A quiet engine, whose ad SDK and ad manager state start fresh with it; numbers are formatted
/// the English way.
class AdsEngineTest : public ::testing::Test {
protected:
    AdsEngineTest() : engine(Quiet()), culture_(engine::CurrentCulture()) {
        engine::SetCurrentCulture(engine::Culture::English());
    }
    ~AdsEngineTest() override { engine::SetCurrentCulture(culture_); }

    static engine::Engine::Settings Quiet() {
        engine::Engine::Settings settings;
        settings.echoLog = false;
        return settings;
    }

    /// An ad manager object tagged "ADS" with two labels of its own, as a lobby load makes it.
    /// Its creation step runs before this returns.
    ManagerForAds* MakeAdManager(const std::string& name = "AdManager") {
        engine::Engine::BuildScope scope(engine);
        engine::GameObject* object = engine.CreateObject(name);
        object->SetTag("ADS");
        auto* ads = object->AddComponent<ManagerForAds>();
        ads->canShowADS = MakeLabel(name + "AdsLeft");
        ads->moneyy = MakeLabel(name + "Coins");
        return ads;
    }

    engine::Text* MakeLabel(const std::string& name) {
        return engine.CreateObject(name)->AddComponent<engine::Text>();
    }

    int32_t Pref(std::string_view key) { return engine.prefs().GetInt(key, -999); }

    engine::Engine engine;

private:
    engine::Culture culture_;
};

} // namespace game::test
