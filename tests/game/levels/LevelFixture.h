/*
 * Supplies the level tests with a complete parking level inside a running engine. A test first
 * stores saved values, then calls Build, which creates and wires the scene and runs one frame;
 * after that it drives the level with Park and Advance and reads the outcome from panels, labels,
 * log and saved values. The engine outlives the levels built in it, so saved values and log lines
 * carry over from one Build to the next within a test.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/levels/ParkingManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game::test {

/// One parking level as the levels' section wires it: the manager on the object tagged
/// "Manager" with its panels, labels, buttons and sounds, and the player's car (a body far from
/// everything, so that only injected contacts touch it).
class LevelTest : public ::testing::Test {
protected:
    LevelTest() : engine({.echoLog = false}) {}

    /// Builds the level; `configure` sets scene values before the creation steps run. One frame
    /// then starts the manager.
    template <class Configure>
    void Build(Configure&& configure) {
        {
            // Creation steps wait for the end of this block. Without it components would wake
            // before their references, and the values from `configure`, are set.
            engine::Engine::BuildScope scope(engine);
            engine::GameObject* holder = engine.CreateObject("Manager");
            holder->SetTag("Manager");
            manager = holder->AddComponent<ParkingManager>();
            manager->buttons = {engine.CreateObject("Button0"), engine.CreateObject("Button1")};
            manager->FinishMenu = Hidden("FinishMenu");
            manager->FailedMenu = Hidden("FailedMenu");
            manager->TimerCountMen = Hidden("TimerCountMen");
            manager->TimeDownMenu = Hidden("TimeDownMenu");
            manager->Controller = engine.CreateObject("Controller");
            manager->voidButton = engine.CreateObject("VoidButton");
            manager->star1 = Hidden("Star1");
            manager->star2 = Hidden("Star2");
            manager->star3 = Hidden("Star3");
            manager->CountDownText = Label("CountDown");
            manager->CollistionCountText = Label("Collisions");
            manager->FinishScoreText = Label("Award");
            manager->bestTime = Label("Best");
            manager->currentTime = Label("Current");
            manager->_text = Label("TimeLeft");
            auto* pad = engine.CreateObject("Marking")->AddComponent<engine::MeshRenderer>();
            // The marking gets a material of its own, since the manager recolours it while the car
            // is parked.
            pad->SetSharedMaterial(std::make_shared<engine::Material>("Pad"));
            manager->ParkRenderer = pad;
            alarm = holder->AddComponent<engine::AudioSource>();
            alarm->SetPlayOnAwake(false);
            alarm->SetClip({"Alarm", 2.0f});
            manager->AlarmSound = alarm;
            manager->clipSucces = {"Passed", 2.0f};
            manager->clipLost = {"Lost", 2.0f};

            player = engine.CreateObject("Car");
            player->SetTag("Player");
            player->transform().SetPosition({0.0f, 100.0f, 0.0f});
            player->AddComponent<engine::BoxCollider>();
            body = player->AddComponent<engine::Rigidbody>();
            // Without gravity the car stays at its height of 100 instead of falling towards the
            // obstacles of a test.
            body->SetUseGravity(false);
            // Has to run last inside the scope: it may replace any of the wiring above, and
            // components it adds wake together with the rest.
            configure(*manager);
        }
        engine.RunFrame();
    }
    void Build() {
        Build([](ParkingManager&) {});
    }

    /// The car stands in the bay with every sensor reporting, or has left it.
    void Park(bool parked) {
        // All six flags move together; a test that wants a partly parked car clears a single one
        // afterwards.
        manager->t0 = manager->t1 = manager->t2 = manager->t3 = parked;
        manager->tFront = manager->tBack = parked;
    }

    /// Runs frames until `seconds` of game time have passed since the call.
    void Advance(float seconds) {
        const double until = engine.time().preciseTime() + static_cast<double>(seconds);
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // cost one extra frame. The loop ends only if game time moves, so the time scale must not
        // be zero here.
        while (engine.time().preciseTime() + 1e-9 < until) {
            engine.RunFrame();
        }
    }

    bool Shown(const engine::Ref<engine::GameObject>& object) const {
        // An unset reference, or one whose object is gone, counts as not shown.
        return object && object->activeSelf();
    }
    std::string Text(const engine::Ref<engine::Text>& label) const { return label->text(); }
    bool LoggedLine(std::string_view text) {
        for (const engine::LogEntry& entry : engine.log().Entries()) {
            // The whole line has to match, not a part of it.
            if (entry.text == text) {
                return true;
            }
        }
        return false;
    }

    // Values must be stored before Build if the manager is to find them when it starts.
    void SetInt(std::string_view key, std::int32_t value) { engine.prefs().SetInt(key, value); }
    /// -12345 for an absent key.
    std::int32_t Int(std::string_view key) { return engine.prefs().GetInt(key, -12345); }
    // Returns the same marker as Int for an absent key, so a missing value differs from a stored
    // 0.
    float Float(std::string_view key) { return engine.prefs().GetFloat(key, -12345.0f); }

    engine::Engine engine;
    // These pointers own nothing. Each Build overwrites them, and once a test destroys the objects
    // they must not be used until the next Build.
    ParkingManager* manager = nullptr;
    engine::AudioSource* alarm = nullptr;
    engine::GameObject* player = nullptr;
    engine::Rigidbody* body = nullptr;

private:
    // Panels and stars start inactive, so a later Shown proves that the level opened them.
    engine::GameObject* Hidden(std::string name) {
        engine::GameObject* object = engine.CreateObject(std::move(name));
        object->SetActive(false);
        return object;
    }
    engine::Text* Label(std::string name) {
        return engine.CreateObject(std::move(name))->AddComponent<engine::Text>();
    }
};

} // namespace game::test
