#pragma once

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "game/ranked/PerevallWinOrLose.h"
#include "kit/traffic/TrafficSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game::test {

/// A ranked run's finish line with both result panels, as a ranked scene wires it, and the
/// player's car.
class RankedTest : public ::testing::Test {
protected:
    RankedTest() : engine({.echoLog = false}) {}

    /// Builds the finish line; its creation step runs when this returns.
    PerevallWinOrLose* BuildRun(int amountFails = 2) {
        engine::Engine::BuildScope scope(engine);
        engine::GameObject* trafficObject = engine.CreateObject("Traffic");
        traffic = trafficObject->AddComponent<kit::traffic::TrafficSystem>();

        // Far from everything else, so that the physics steps of a test find no overlap of
        // their own: tests cross the line with injected trigger events only.
        engine::GameObject* finish = engine.CreateObject("Finish");
        finish->transform().SetPosition({0.0f, 0.0f, 1000.0f});
        finish->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        run = finish->AddComponent<PerevallWinOrLose>();
        run->TrafficComp = traffic;
        run->AmountFails = amountFails;
        run->WinMenu = Hidden("WinMenu");
        run->LoseMenu = Hidden("LoseMenu");
        run->SetFalseObjects = {engine.CreateObject("Controls"), engine.CreateObject("Gauges")};
        run->TimeLeft = Label("TimeLeft");
        run->mainSlider = ProgressSlider("mainSlider");
        run->mainSliderLOSE = ProgressSlider("mainSliderLOSE");
        run->WinCoins = Label("WinCoins");
        run->WinCoinsLOSE = Label("WinCoinsLOSE");
        run->WinExp = Label("WinExp");
        run->WinExpLOSE = Label("WinExpLOSE");
        run->GetExp = Label("GetExp");
        run->GetExpLOSE = Label("GetExpLOSE");
        run->expForLvl = Label("expForLvl");
        run->expForLvlLOSE = Label("expForLvlLOSE");
        run->CurLvl = Label("CurLvl");
        run->CurLvlLOSE = Label("CurLvlLOSE");
        run->redLvl = Hidden("redLvl");
        run->yellowLvl = Hidden("yellowLvl");
        run->redLvlLOSE = Hidden("redLvlLOSE");
        run->yellowLvlLOSE = Hidden("yellowLvlLOSE");
        run->AnimNewLvl = Hidden("AnimNewLvl");
        return run;
    }

    /// An object tagged "Player" with a collider, on `layer`, clear of every other collider.
    engine::GameObject* Car(int layer = PerevallWinOrLose::kPlayerLayer) {
        engine::GameObject* car = engine.CreateObject("Car");
        car->transform().SetPosition({10.0f * static_cast<float>(++cars_), 0.0f, 0.0f});
        car->SetTag("Player");
        car->SetLayer(layer);
        car->AddComponent<engine::BoxCollider>();
        return car;
    }

    /// `car` enters the finish trigger.
    void Finish(engine::GameObject& car) {
        ASSERT_TRUE(
            engine.physics().InjectTrigger(run->gameObject(), car, engine::TriggerPhase::Enter));
    }

    /// Wins at once, with `cars` of traffic after `seconds` and `collisions`.
    void WinWith(std::int32_t cars, float seconds, std::int32_t collisions) {
        run->AmountTraffic = cars;
        run->TimeForLevel = seconds;
        run->ColisionInGame = collisions;
        Finish(*Car());
    }

    /// Runs frames until `seconds` of game time have passed since the call.
    void Advance(float seconds) {
        const double until = engine.time().preciseTime() + static_cast<double>(seconds);
        while (engine.time().preciseTime() + 1e-9 < until) {
            engine.RunFrame();
        }
    }

    /// Whether the log holds a line reading exactly `text`.
    bool LoggedLine(std::string_view text) {
        for (const engine::LogEntry& entry : engine.log().Entries()) {
            if (entry.text == text) {
                return true;
            }
        }
        return false;
    }

    void SetInt(std::string_view key, std::int32_t value) { engine.prefs().SetInt(key, value); }
    std::int32_t Int(std::string_view key) { return engine.prefs().GetInt(key, -12345); }

    engine::Engine engine;
    PerevallWinOrLose* run = nullptr;
    kit::traffic::TrafficSystem* traffic = nullptr;

private:
    engine::GameObject* Hidden(std::string name) {
        engine::GameObject* object = engine.CreateObject(std::move(name));
        object->SetActive(false);
        return object;
    }

    engine::Text* Label(std::string name) {
        return engine.CreateObject(std::move(name))->AddComponent<engine::Text>();
    }

    engine::Slider* ProgressSlider(std::string name) {
        auto* slider = engine.CreateObject(std::move(name))->AddComponent<engine::Slider>();
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(100.0f);
        slider->SetWholeNumbers(true);
        return slider;
    }

    int cars_ = 0;
};

} // namespace game::test
