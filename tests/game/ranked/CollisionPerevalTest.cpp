/*
 * Follows a crash from the physics contact through CollisionPereval to the run's collision count,
 * the crash indicator and the car's sound, and checks the winter tyres that share the same scenes.
 * The scenes are registered by build index and built anew by each Load, which also refreshes the
 * pointers the tests use. Tests inject contacts with Hit and move game time with Advance, because
 * both the cooldown and the hiding of the indicator depend on elapsed time.
 */
#include "game/ranked/CollisionPereval.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/ranked/AnimationOnColid.h"
#include "game/ranked/RankedFixture.h"
#include "game/ranked/WinterTiresNPC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::test {
namespace {

/// A scene loaded by build index, with the finish line, the hidden crash indicator, the
/// player's car and traffic cars, each with a reporter and a tyre that has winter tyres ready;
/// the scenes configure the traffic as the game's scene table does: crashes count in the summer
/// run (3), winter tyres in the winter run (4), neither in the free ride (1).
class CollisionTest : public RankedTest {
protected:
    static constexpr int kCars = 2;

    // Only registers the builders. No scene exists until Load is called, so `run`, `player` and
    // `indicator` are null before that.
    CollisionTest() {
        for (int index : {1, 3, 4}) {
            engine.scenes().Register(index, "Scene" + std::to_string(index),
                                     [this, index](engine::Engine&) { BuildScene(index); });
        }
    }

    // The frame after LoadScene lets the new scene come up before any contact is injected. All
    // pointers taken from an earlier scene must be read again after this call.
    void Load(int index) {
        engine.scenes().LoadScene(index);
        engine.RunFrame();
        // The reporters' cooldown runs on game time since the game started, from 0: contacts
        // count only once more than a second has passed.
        Advance(1.1f);
    }

    /// The player's car touches traffic car `car`.
    void Hit(int car) {
        engine.physics().InjectContact(*player,
                                       reporters.at(static_cast<std::size_t>(car))->gameObject(),
                                       engine::ContactPhase::Enter);
    }

    int Counted() const { return run->ColisionInGame; }

    // Both materials outlive the scenes, so the tyre test can compare pointers across several
    // loads.
    std::shared_ptr<engine::Material> summer = std::make_shared<engine::Material>("Tyre");
    std::shared_ptr<engine::Material> winter = std::make_shared<engine::Material>("WinterTyre");
    engine::GameObject* indicator = nullptr;
    engine::GameObject* player = nullptr;
    std::vector<CollisionPereval*> reporters;
    std::vector<engine::MeshRenderer*> tyres;

private:
    void BuildScene(int index) {
        // The limit of 100 tolerated collisions is far above what any test reaches, so no hit ends
        // the run as lost and counting goes on.
        BuildRun(100);
        indicator = engine.CreateObject("CrashIndicator");
        indicator->AddComponent<AnimationOnColid>();
        indicator->SetActive(false);
        player = engine.CreateObject("Player");
        player->SetTag("Player");
        // The lists still hold pointers into the previous scene when a test loads more than one,
        // so they are emptied before the new cars are added.
        reporters.clear();
        tyres.clear();
        for (int i = 0; i < kCars; ++i) {
            engine::GameObject* car = engine.CreateObject("TrafficCar" + std::to_string(i));
            reporters.push_back(car->AddComponent<CollisionPereval>());
            reporters.back()->crashesCount = index == 3;
            engine::GameObject* tyre = engine.CreateObject("Tyre", &car->transform());
            // The renderer goes on the tyre object itself, beside WinterTiresNPC; without one the
            // component stops with an error, as the last test shows.
            auto* renderer = tyre->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(summer);
            auto* winterTyres = tyre->AddComponent<WinterTiresNPC>();
            winterTyres->WinterTires = winter;
            winterTyres->wearsWinterTyres = index == 4;
            tyres.push_back(renderer);
        }
    }
};

TEST_F(CollisionTest, EachCarCountsAtMostOnceASecond) {
    Load(3);
    EXPECT_EQ(reporters[0]->Animate.Get(), indicator);
    Hit(0);
    EXPECT_EQ(Counted(), 1);
    Advance(0.8f);
    Hit(0);
    EXPECT_EQ(Counted(), 1) << "0.8 s after the counted contact";
    // The contact refused at 0.8 s must not restart the cooldown. If it did, this hit would come
    // only 0.7 s after it and be refused as well.
    Advance(0.7f);
    Hit(0);
    EXPECT_EQ(Counted(), 2) << "1.5 s after the counted contact";
    Advance(0.3f);
    Hit(1);
    EXPECT_EQ(Counted(), 3) << "another car's cooldown is its own";
    EXPECT_TRUE(LoggedLine("hu"));
}

TEST_F(CollisionTest, OnlyThePlayersCarCounts) {
    Load(3);
    // Two traffic cars touch, and both carry reporters, so neither side may take the other for the
    // player.
    engine.physics().InjectContact(reporters[0]->gameObject(), reporters[1]->gameObject(),
                                   engine::ContactPhase::Enter);
    EXPECT_EQ(Counted(), 0);
    EXPECT_FALSE(indicator->activeSelf());
}

TEST_F(CollisionTest, TheIndicatorHidesTwoSecondsAfterTheEarlierOfOverlappingHits) {
    Load(3);
    Hit(0);
    EXPECT_TRUE(indicator->activeSelf());
    // Hits fall at 0 s and 1 s. The indicator is still shown at 1.9 s and gone at 2.1 s, so the
    // second hit does not extend the time. The last check, at 3.1 s, lies past the second hit's
    // own two seconds.
    Advance(1.0f);
    Hit(1);
    Advance(0.9f);
    EXPECT_TRUE(indicator->activeSelf());
    Advance(0.2f);
    EXPECT_FALSE(indicator->activeSelf()) << "2 s after the first hit, 1.1 s after the second";
    Advance(1.0f);
    EXPECT_FALSE(indicator->activeSelf());
}

TEST_F(CollisionTest, ACrashSoundPlaysWhenTheCarHasOneAndCountsEitherWay) {
    Load(3);
    auto* loud = reporters[0]->gameObject().AddComponent<engine::AudioSource>();
    loud->SetPlayOnAwake(false);
    loud->SetClip({"Crash", 1.0f});
    // Called by hand because the source was added after the scene was loaded; it finds the source
    // on the reporter's own object and stores it in AudioCrush.
    reporters[0]->ALALA();
    EXPECT_EQ(reporters[0]->AudioCrush.Get(), loud);
    // A source without a clip stays silent.
    auto* mute = reporters[1]->gameObject().AddComponent<engine::AudioSource>();
    mute->SetPlayOnAwake(false);
    reporters[1]->AudioCrush = mute;
    Hit(0);
    Hit(1);
    EXPECT_EQ(loud->playCount(), 1);
    EXPECT_EQ(mute->playCount(), 0);
    EXPECT_EQ(Counted(), 2);
    // Without any source at all.
    Advance(1.1f);
    reporters[1]->AudioCrush.Reset();
    Hit(1);
    EXPECT_EQ(Counted(), 3);
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

TEST_F(CollisionTest, AfterTheRunTheCrashStillShowsAndSoundsButIsNotCounted) {
    Load(3);
    auto* sound = reporters[0]->gameObject().AddComponent<engine::AudioSource>();
    sound->SetPlayOnAwake(false);
    sound->SetClip({"Crash", 1.0f});
    reporters[0]->AudioCrush = sound;
    // Sets a known time, then wins the run, so the hit below arrives when the outcome is already
    // fixed.
    run->TimeForLevel = 100.0f;
    Finish(*Car());
    Hit(0);
    EXPECT_EQ(Counted(), 0);
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_EQ(sound->playCount(), 1);
    EXPECT_TRUE(LoggedLine("hu"));
}

TEST_F(CollisionTest, OutsideTheSummerRunNothingCountsShowsOrSounds) {
    for (int scene : {1, 4}) {
        Load(scene);
        // Where crashes do not count, the reporter does not even look up the indicator, so its
        // reference stays empty.
        EXPECT_FALSE(reporters[0]->Animate) << "scene " << scene;
        Hit(0);
        Hit(1);
        EXPECT_EQ(Counted(), 0) << "scene " << scene;
        EXPECT_FALSE(indicator->activeSelf()) << "scene " << scene;
        EXPECT_FALSE(LoggedLine("hu")) << "scene " << scene;
    }
}

TEST_F(CollisionTest, TrafficWearsWinterTyresInTheWinterRunOnly) {
    for (int scene : {1, 3, 4}) {
        Load(scene);
        // The loop visits the winter scene last, after two scenes with summer tyres, and checks
        // the tyre of every car in each.
        const auto& expected = scene == 4 ? winter : summer;
        for (engine::MeshRenderer* tyre : tyres) {
            EXPECT_EQ(tyre->sharedMaterial(), expected) << "scene " << scene;
        }
    }
}

TEST_F(CollisionTest, WinterTyresWithoutARendererStopWithAnError) {
    Load(4);
    engine::GameObject* bare = engine.CreateObject("BareTyre");
    // The object has no MeshRenderer, and the error has to name the object so that it can be found
    // in the scene.
    bare->AddComponent<WinterTiresNPC>()->wearsWinterTyres = true;
    engine.RunFrame();
    EXPECT_TRUE(engine.log().Contains("'BareTyre' has no mesh renderer", engine::LogLevel::Error));
}

} // namespace
} // namespace game::test
