/*
 * Lets the player's car touch cones and a parked car and follows the penalty into the manager, the
 * saved counters, the panels and the alarms. Contacts are injected, not simulated, and their
 * handlers run within the call, so results can be read without a frame. Frames matter only for
 * what takes time, such as cooldowns, blinking lights and removing a level before the next is
 * built. Level 0 is the free ride, where cones are harmless but a parked car is not.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/CollisionItem.h"
#include "game/levels/CollisionItemCar.h"
#include "game/levels/LevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {
namespace {

/// A level with two cones and a parked car with two alarm lights.
class PenaltyTest : public LevelTest {
protected:
    // The counters are reset here because saved values outlive a level, and a test may build more
    // than one. The obstacles are created inside the configure step, so they wake together with
    // the manager.
    void BuildWithObstacles(std::int32_t levelId) {
        SetInt("LevelID", levelId);
        SetInt("TotalCollisions", 0);
        SetInt("TotalFailed", 0);
        Build([this](ParkingManager&) {
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* cone = engine.CreateObject("Cone" + std::to_string(i));
                // The cones stand at x = 20 and 40 and the parked car at -20, clear of each other
                // and of the player 100 above.
                cone->transform().SetPosition({20.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
                cone->AddComponent<engine::BoxCollider>();
                cones.push_back(cone->AddComponent<CollisionItem>());
            }
            engine::GameObject* car = engine.CreateObject("ParkedCar");
            car->transform().SetPosition({-20.0f, 0.0f, 0.0f});
            car->AddComponent<engine::BoxCollider>();
            parked = car->AddComponent<CollisionItemCar>();
            parked->AlarmDelay = 0.5f;
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* lamp =
                    engine.CreateObject("Lamp" + std::to_string(i), &car->transform());
                // Lamp and light start switched off, so the first lit state comes from the alarm.
                lamp->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
                auto* light = lamp->AddComponent<engine::Light>();
                light->SetEnabled(false);
                parked->AlarmLights.emplace_back(light);
            }
            carSound = car->AddComponent<engine::AudioSource>();
            carSound->SetPlayOnAwake(false);
            carSound->SetClip({"CarAlarm", 0.0f});
        });
    }

    // Reports the start of a contact; without `by` it is the player's car that touches.
    void Touch(engine::Component& obstacle, engine::GameObject* by = nullptr) {
        engine.physics().InjectContact(by != nullptr ? *by : *player, obstacle.gameObject(),
                                       engine::ContactPhase::Enter);
    }

    std::vector<CollisionItem*> cones;
    CollisionItemCar* parked = nullptr;
    engine::AudioSource* carSound = nullptr;
};

TEST_F(PenaltyTest, AConeFailsANumberedLevelAndChangesNothingInTheFreeRide) {
    for (const std::int32_t level : {0, 3}) {
        SCOPED_TRACE(level);
        const bool numbered = level != 0;
        BuildWithObstacles(level);
        Touch(*cones[0]);
        EXPECT_TRUE(LoggedLine("BAAMS"));
        EXPECT_EQ(LoggedLine("raz"), numbered);
        // A single cone lifts the count from 0 straight to 4, beyond the 0 to 3 for which an award
        // exists.
        EXPECT_EQ(manager->CollisionCount, numbered ? 4 : 0);
        EXPECT_EQ(Text(manager->CollistionCountText), numbered ? "4" : "");
        EXPECT_EQ(Int("TotalCollisions"), numbered ? 1 : 0);
        EXPECT_EQ(Int("TotalFailed"), numbered ? 1 : 0);
        EXPECT_EQ(Shown(manager->FailedMenu), numbered);
        EXPECT_EQ(Shown(manager->voidButton), !numbered);
        EXPECT_EQ(Shown(manager->Controller), !numbered);
        EXPECT_EQ(alarm->playCount(), numbered ? 1 : 0);
        EXPECT_EQ(manager->enabled(), !numbered) << "the manager's own checks end";
        EXPECT_FALSE(body->isKinematic()) << "a cone does not freeze the car";
        engine.Destroy(&manager->gameObject());
        engine.Destroy(player);
        for (CollisionItem* cone : cones) {
            engine.Destroy(&cone->gameObject());
        }
        engine.Destroy(&parked->gameObject());
        engine.RunFrame();
        // Build appends to this list, so the pointers to the destroyed cones have to go before the
        // next round uses cones[0].
        cones.clear();
        engine.log().Clear();
    }
}

TEST_F(PenaltyTest, EachObstacleCoolsDownOnItsOwnAndOnlyThePlayerCounts) {
    BuildWithObstacles(2);
    // The refused touch must not start the cooldown either, or the player's touch right after it
    // would be ignored.
    Touch(*cones[0], &parked->gameObject());
    EXPECT_EQ(Int("TotalCollisions"), 0) << "a parked car touching a cone is no penalty";
    Touch(*cones[0]);
    Advance(1.0f);
    Touch(*cones[0]);
    EXPECT_EQ(Int("TotalCollisions"), 1) << "within 3 s of its accepted touch";
    Touch(*cones[1]);
    EXPECT_EQ(Int("TotalCollisions"), 2) << "another cone's cooldown is its own";
    // After the failure the panels stay usable and a later touch counts again.
    Advance(2.1f);
    Touch(*cones[0]);
    EXPECT_EQ(Int("TotalCollisions"), 3);
    EXPECT_EQ(Int("TotalFailed"), 3);
    // The count stays at 4 however many penalties follow, while both saved totals rise with each
    // accepted touch.
    EXPECT_EQ(Text(manager->CollistionCountText), "4");
    // A failed level is not finished by parking.
    Park(true);
    Advance(4.5f);
    EXPECT_FALSE(manager->FinisheD);
}

TEST_F(PenaltyTest, AParkedCarSetsOffItsAlarmAndFreezesThePlayer) {
    // Level 0 shows the contrast with a cone, which changes nothing there.
    BuildWithObstacles(0); // in every mode, the free ride included
    Touch(*parked);
    EXPECT_TRUE(LoggedLine("dva"));
    EXPECT_EQ(manager->CollisionCount, 4);
    EXPECT_EQ(Int("TotalCollisions"), 1);
    EXPECT_EQ(Int("TotalFailed"), 1);
    EXPECT_TRUE(Shown(manager->FailedMenu));
    EXPECT_TRUE(Shown(manager->voidButton)) << "only an obstacle hides the void button";
    EXPECT_FALSE(Shown(manager->Controller));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(alarm->playCount(), 1);
    EXPECT_TRUE(carSound->isPlaying());
    // The lights blink every half second, lamps with them, for as long as the car stands.
    std::vector<bool> blinks;
    // Each sample is taken before the half second passes, so the first shows the lights right
    // after the touch and the rest follow one switch each: on, off, on, off.
    for (int i = 0; i < 4; ++i) {
        blinks.push_back(parked->AlarmLights[0]->enabled());
        EXPECT_EQ(parked->AlarmLights[1]->enabled(), blinks.back());
        EXPECT_EQ(
            parked->AlarmLights[0]->gameObject().GetComponent<engine::MeshRenderer>()->enabled(),
            blinks.back());
        Advance(0.5f);
    }
    EXPECT_EQ(blinks, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

TEST_F(PenaltyTest, WithoutALevelManagerATouchStopsWithAnErrorLine) {
    BuildWithObstacles(4);
    // Removing the tag defeats a search for the manager, and clearing both references drops one
    // already found; the obstacles need both closed off to be without a manager.
    manager->gameObject().SetTag("Untagged");
    cones[0]->triggerManager.Reset();
    parked->triggerManager.Reset();
    Touch(*cones[0]);
    Touch(*parked);
    EXPECT_TRUE(engine.log().Contains("has no level manager", engine::LogLevel::Error));
    // The touch has to end before any penalty is counted or the car is frozen.
    EXPECT_EQ(Int("TotalFailed"), 0);
    EXPECT_FALSE(body->isKinematic());
}

} // namespace
} // namespace game::test
