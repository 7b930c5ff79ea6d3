/*
 * Plays ranked runs from creation to result and checks the labels, menus, badges and stored
 * preferences that PerevallWinOrLose leaves behind. A test stores rating, rank and coins first,
 * because the run reads them when BuildRun creates it, and then ends the run with a car in the
 * finish trigger or with one collision too many. The result panel and the rating are ready at
 * once, while the rank moves only after a wait, so tests of the rank call Advance. BuildRun may be
 * called again in one test: `run` then points to the new run, but the preferences carry over.
 */
#include "game/ranked/PerevallWinOrLose.h"

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "game/ranked/PlayerCarLayer.h"
#include "game/ranked/RankedFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace game::test {
namespace {

// Elapsed times with no usable quotient, for the payout table below.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(RankedTest, CreationShowsTheRankReadsTheRatingAndGivesTheTrafficItsAmount) {
    SetInt("CurrentRank", 3);
    SetInt("CurrentELO", 345);
    // Has to be set before BuildRun, since the run takes the amount and hands it to the traffic
    // while it is being created.
    ChangeTrafficRank::AmountTraffic(engine) = 20;
    BuildRun();
    EXPECT_EQ(PerevallWinOrLose::instance(engine).Get(), run);
    EXPECT_EQ(run->CurLvl->text(), "3");
    EXPECT_EQ(run->CurLvlLOSE->text(), "3");
    EXPECT_EQ(run->AmountExp, 345);
    EXPECT_EQ(run->AmountTraffic, 20);
    EXPECT_EQ(traffic->vehicleCount(), 20);
    EXPECT_TRUE(traffic->enabled());
}

TEST_F(RankedTest, TrafficAmountsThePoolCannotHoldAreLimitedByTheTrafficAndTheRunGoesOn) {
    struct Case {
        std::int32_t amount;
        int vehicles;
    };
    // 100000 is cut to 100 vehicles and -3 is raised to 0, each with an error in the log. The run
    // itself keeps the raw amount, so its payout does not depend on the limit.
    for (const Case& c : {Case{100000, 100}, Case{-3, 0}}) {
        engine.log().Clear();
        ChangeTrafficRank::AmountTraffic(engine) = c.amount;
        BuildRun();
        EXPECT_EQ(traffic->vehicleCount(), c.vehicles) << c.amount;
        EXPECT_TRUE(engine.log().Contains("TrafficSystem: vehicle count", engine::LogLevel::Error));
        EXPECT_EQ(run->AmountTraffic, c.amount);
        engine.RunFrame();
        EXPECT_EQ(run->TimeLeft->text(), "0 : 00") << "the run goes on";
    }
}

TEST_F(RankedTest, NoTrafficChosenSwitchesTheTrafficOffAndAWinPaysNothing) {
    ChangeTrafficRank::AmountTraffic(engine) = 0;
    SetInt("Coins", 500);
    BuildRun();
    EXPECT_FALSE(traffic->enabled());
    // A normal time, so the payout of 0 comes from the missing traffic and not from a time that
    // cannot be divided by.
    run->TimeForLevel = 100.0f;
    Finish(*Car());
    EXPECT_EQ(run->WinCoins->text(), "0");
    EXPECT_EQ(run->GetExp->text(), "+ 0");
    EXPECT_EQ(Int("Coins"), 500);
    EXPECT_EQ(Int("CurrentELO"), 0);
}

TEST_F(RankedTest, ClockShowsMinutesAndZeroPaddedSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    BuildRun();
    // Paused, so that the frame adds no time to the value set.
    engine.time().SetTimeScale(0.0f);
    // Seconds are cut, not rounded: 59.999 must stay "0 : 59" and never show 60. Minutes are not
    // padded and do not roll over into hours, so 6000 s reads "100 : 00".
    for (const Case& c :
         {Case{0.0f, "0 : 00"}, Case{9.99f, "0 : 09"}, Case{10.0f, "0 : 10"},
          Case{59.999f, "0 : 59"}, Case{60.0f, "1 : 00"}, Case{65.3f, "1 : 05"},
          Case{600.0f, "10 : 00"}, Case{3599.5f, "59 : 59"}, Case{6000.0f, "100 : 00"}}) {
        run->TimeForLevel = c.seconds;
        engine.RunFrame();
        EXPECT_EQ(run->TimeLeft->text(), c.text) << c.seconds << " s";
    }
}

TEST_F(RankedTest, ClockRunsOnGameTimeAndOnAfterTheRun) {
    BuildRun();
    Advance(2.0f);
    EXPECT_NEAR(run->TimeForLevel, 2.0f, 0.02f);
    engine.time().SetTimeScale(0.0f);
    // At time scale 0 the 30 frames must add nothing at all, hence the exact comparison below.
    const float paused = run->TimeForLevel;
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(run->TimeForLevel, paused);
    engine.time().SetTimeScale(1.0f);
    Finish(*Car());
    // Finishing does not stop the clock: 2 s before the pause and 1.5 s after the finish make 3.5
    // s, shown as "0 : 03".
    Advance(1.5f);
    EXPECT_NEAR(run->TimeForLevel, paused + 1.5f, 0.02f);
    EXPECT_EQ(run->TimeLeft->text(), "0 : 03");
}

// The table fits one quotient, traffic / (seconds + collisions): times 100 it gives the points,
// times 100000 the coins, both rounded down. For 45 cars, 61.25 s and 3 collisions that is 45 /
// 64.25 = 0.70039, so 70 points and 70038 coins.
TEST_F(RankedTest, WinPaysFromTrafficTimeAndCollisionsInFloats) {
    struct Case {
        std::int32_t traffic;
        float seconds;
        std::int32_t collisions;
        std::int32_t points;
        std::int32_t coins;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {20, 100.0f, 2, 19, 19607}, // 100 * 20 / 102 = 19.6078...
        {30, 120.0f, 0, 25, 25000},
        {45, 61.25f, 3, 70, 70038},
        // The float quotient lands just below the exact value: 1 / 25 * 5 is 0.19999998.
        {5, 25.0f, 0, 19, 19999},
        // Two collisions weigh like two seconds: the same as 50 seconds without one.
        {5, 48.0f, 2, 9, 9999},
        {3, 375.0f, 0, 0, 799},
        {0, 100.0f, 0, 0, 0},
        // Rounded toward minus infinity: -5.0000005 points give -6.
        {-3, 60.0f, 0, -6, -5001},
        // No finite quotient: nothing is paid rather than converting infinity or NaN.
        {20, 0.0f, 0, 0, 0},
        {20, kInf, 0, 0, 0},
        {20, kNaN, 0, 0, 0},
        // A finish a millisecond in: the coins saturate at the int32 limit.
        {100, 0.001f, 0, 9999999, kMax},
    };
    // Every case needs its own run because an outcome is final, and fresh preferences because each
    // win adds to the stored coins and rating.
    for (const Case& c : cases) {
        SetInt("Coins", 1000);
        SetInt("CurrentELO", 0);
        BuildRun();
        WinWith(c.traffic, c.seconds, c.collisions);
        const std::string label = std::to_string(c.traffic) + " cars, " +
                                  std::to_string(c.seconds) + " s, " +
                                  std::to_string(c.collisions) + " collisions";
        EXPECT_EQ(run->WinCoins->text(), std::to_string(c.coins)) << label;
        // The sum is formed in unsigned arithmetic because the last case passes the int32 limit:
        // 1000 + 2147483647 wraps to -2147482649, where a signed addition would be undefined. The
        // label still shows the coins won, not the wrapped balance.
        EXPECT_EQ(Int("Coins"),
                  static_cast<std::int32_t>(1000u + static_cast<std::uint32_t>(c.coins)))
            << label;
        EXPECT_EQ(Int("CurrentELO"), c.points) << label;
        EXPECT_EQ(run->WinExp->text(), std::to_string(c.points)) << label;
        // Only gains get the "+ " prefix; a negative number already brings its own sign, without a
        // space.
        EXPECT_EQ(run->GetExp->text(),
                  c.points >= 0 ? "+ " + std::to_string(c.points) : std::to_string(c.points))
            << label;
    }
}

// 90 + 19 points make 109, which is 9 into the next hundred, so the slider stands at 9 and the
// rating now belongs to rank 1 while 0 is stored.
TEST_F(RankedTest, WinShowsTheNewRatingThenStepsTheRankUp) {
    SetInt("CurrentELO", 90);
    SetInt("CurrentRank", 0);
    BuildRun();
    engine.RunFrame();
    WinWith(20, 100.0f, 2);
    EXPECT_TRUE(run->WinMenu->activeSelf());
    EXPECT_FALSE(run->LoseMenu->activeSelf());
    EXPECT_FALSE(run->SetFalseObjects[0]->activeSelf());
    EXPECT_FALSE(run->SetFalseObjects[1]->activeSelf());
    EXPECT_EQ(run->WinExp->text(), "109");
    EXPECT_EQ(run->GetExp->text(), "+ 19");
    EXPECT_EQ(run->mainSlider->value(), 9.0f);
    EXPECT_EQ(run->expForLvl->text(), "9 / 100");
    EXPECT_EQ(Int("CurrentELO"), 109);

    // The rank-up has two stages. The animation object appears between 1.6 s and 1.8 s after the
    // win, with the old rank still stored; by 2.8 s the new rank is stored and shown.
    Advance(1.6f);
    EXPECT_FALSE(run->AnimNewLvl->activeSelf());
    Advance(0.2f);
    EXPECT_TRUE(run->AnimNewLvl->activeSelf());
    EXPECT_EQ(Int("CurrentRank"), 0);
    Advance(1.0f);
    EXPECT_EQ(Int("CurrentRank"), 1);
    EXPECT_EQ(run->CurLvl->text(), "1");
    EXPECT_FALSE(run->redLvl->activeSelf());
}

TEST_F(RankedTest, WinAddsToTheStoredRatingButShowsItFromTheRatingAtCreation) {
    SetInt("CurrentELO", 200);
    SetInt("CurrentRank", 2);
    BuildRun();
    // Changed behind the run's back after the scene was created.
    SetInt("CurrentELO", 500);
    WinWith(30, 120.0f, 0);
    // The label uses the 200 read at creation plus 25 points, while the stored value is read again
    // at the win: 500 + 25 = 525.
    EXPECT_EQ(run->WinExp->text(), "225");
    EXPECT_EQ(Int("CurrentELO"), 525);
    Advance(3.0f);
    EXPECT_EQ(Int("CurrentRank"), 2) << "225 is still rank 2";
}

TEST_F(RankedTest, RankUpShowsTheBadgesOfTheNewRank) {
    struct Case {
        std::int32_t rankBefore;
        bool red;
        bool yellow;
    };
    // The new rank decides, not the old one: 3 shows no badge, 4 and 7 show the red one, 8 and 12
    // show both.
    for (const Case& c : {Case{2, false, false}, Case{3, true, false}, Case{6, true, false},
                          Case{7, true, true}, Case{11, true, true}}) {
        // A win of no points at a rating one rank above the stored rank.
        SetInt("CurrentELO", (c.rankBefore + 1) * 100);
        SetInt("CurrentRank", c.rankBefore);
        BuildRun();
        // No traffic means no points, so the rating stays exactly at the boundary, for example 300
        // with rank 2 stored, and one step up is due.
        WinWith(0, 100.0f, 0);
        Advance(2.8f);
        EXPECT_EQ(Int("CurrentRank"), c.rankBefore + 1) << "from rank " << c.rankBefore;
        EXPECT_EQ(run->redLvl->activeSelf(), c.red) << "from rank " << c.rankBefore;
        EXPECT_EQ(run->yellowLvl->activeSelf(), c.yellow) << "from rank " << c.rankBefore;
        // A win must leave the badges of the losing panel alone.
        EXPECT_FALSE(run->redLvlLOSE->activeSelf());
    }
}

TEST_F(RankedTest, RankMovesOneStepFromTheRankStoredWhenTheWaitEnds) {
    SetInt("CurrentELO", 90);
    SetInt("CurrentRank", 0);
    BuildRun();
    // 250 points cross two ranks; the rank still moves by one.
    WinWith(30, 12.0f, 0);
    EXPECT_EQ(Int("CurrentELO"), 340);
    Advance(1.0f);
    // Changed during the wait. The result is 6, one above this value, and not 1, so the step
    // starts from the rank stored when the wait ends.
    SetInt("CurrentRank", 5);
    Advance(2.0f);
    EXPECT_EQ(Int("CurrentRank"), 6);
    EXPECT_EQ(run->CurLvl->text(), "6");
}

TEST_F(RankedTest, CollisionsWithinTheLimitAreToleratedAndTheNextLoses) {
    SetInt("CurrentELO", 250);
    SetInt("CurrentRank", 2);
    SetInt("Coins", 700);
    // A limit of 2 means two collisions are tolerated and the third loses.
    BuildRun(2);
    run->CollisionEvent();
    run->CollisionEvent();
    EXPECT_EQ(run->ColisionInGame, 2);
    EXPECT_FALSE(run->wasFinish);
    EXPECT_FALSE(run->LoseMenu->activeSelf());
    EXPECT_TRUE(run->SetFalseObjects[0]->activeSelf());

    run->CollisionEvent();
    EXPECT_TRUE(run->wasFinish);
    EXPECT_TRUE(run->LoseMenu->activeSelf());
    EXPECT_FALSE(run->WinMenu->activeSelf());
    EXPECT_FALSE(run->SetFalseObjects[0]->activeSelf());
    EXPECT_FALSE(run->SetFalseObjects[1]->activeSelf());
    // A loss costs a fixed 25 points and no coins: 250 - 25 = 225, which is still rank 2, so the
    // rank does not move below.
    EXPECT_EQ(run->WinCoinsLOSE->text(), "0");
    EXPECT_EQ(run->WinExpLOSE->text(), "225");
    EXPECT_EQ(run->GetExpLOSE->text(), "-25");
    EXPECT_EQ(run->mainSliderLOSE->value(), 25.0f);
    EXPECT_EQ(run->expForLvlLOSE->text(), "25 / 100");
    EXPECT_EQ(Int("CurrentELO"), 225);
    EXPECT_EQ(Int("Coins"), 700);
    Advance(2.0f);
    EXPECT_EQ(Int("CurrentRank"), 2);
}

TEST_F(RankedTest, LossAtALowRatingStoresZero) {
    SetInt("CurrentELO", 10);
    SetInt("CurrentRank", 0);
    BuildRun(0);
    run->CollisionEvent();
    // 10 - 25 would be -15. The stored rating, its label and the slider stop at 0, yet the change
    // is still shown as the full -25.
    EXPECT_EQ(Int("CurrentELO"), 0);
    EXPECT_EQ(run->WinExpLOSE->text(), "0");
    EXPECT_EQ(run->GetExpLOSE->text(), "-25");
    EXPECT_EQ(run->mainSliderLOSE->value(), 0.0f);
    EXPECT_EQ(run->expForLvlLOSE->text(), "0 / 100");
    // -15 / 100 is 0: the rank stays.
    Advance(2.0f);
    EXPECT_EQ(Int("CurrentRank"), 0);
    EXPECT_EQ(run->CurLvlLOSE->text(), "0");
}

TEST_F(RankedTest, LossBelowARankBoundaryStepsTheRankDown) {
    // 110 - 25 = 85 falls below 100, so the rating belongs to rank 0 while rank 1 is stored.
    SetInt("CurrentELO", 110);
    SetInt("CurrentRank", 1);
    BuildRun(0);
    run->CollisionEvent();
    EXPECT_EQ(Int("CurrentELO"), 85);
    EXPECT_EQ(run->WinExpLOSE->text(), "85");
    EXPECT_EQ(run->expForLvlLOSE->text(), "85 / 100");
    // The step down comes between 1.6 s and 1.8 s, with no second stage as on the way up.
    Advance(1.6f);
    EXPECT_EQ(Int("CurrentRank"), 1);
    Advance(0.2f);
    EXPECT_EQ(Int("CurrentRank"), 0);
    EXPECT_EQ(run->CurLvlLOSE->text(), "0");
    EXPECT_TRUE(LoggedLine("0"));
}

TEST_F(RankedTest, RankDownShowsBadgesButNeverHidesThem) {
    SetInt("CurrentELO", 910);
    SetInt("CurrentRank", 9);
    BuildRun(0);
    // Shown beforehand by the test, so that a step which hid badges would be noticed.
    run->yellowLvlLOSE->SetActive(true);
    run->CollisionEvent();
    Advance(1.8f);
    EXPECT_EQ(Int("CurrentRank"), 8);
    EXPECT_TRUE(run->redLvlLOSE->activeSelf());
    EXPECT_TRUE(run->yellowLvlLOSE->activeSelf());

    // 410 - 25 = 385 leads to rank 3, too low for either badge: the red one is not switched on,
    // and the yellow one the test switched on is not switched off.
    SetInt("CurrentELO", 410);
    SetInt("CurrentRank", 4);
    BuildRun(0);
    run->yellowLvlLOSE->SetActive(true);
    run->CollisionEvent();
    Advance(1.8f);
    EXPECT_EQ(Int("CurrentRank"), 3);
    EXPECT_FALSE(run->redLvlLOSE->activeSelf());
    EXPECT_TRUE(run->yellowLvlLOSE->activeSelf()) << "a shown badge stays";
}

TEST_F(RankedTest, TheFirstOutcomeIsFinal) {
    SetInt("CurrentELO", 300);
    SetInt("CurrentRank", 3);
    // With a limit of 0 a single collision would lose, so the collision after the win really tests
    // that the win is final.
    BuildRun(0);
    WinWith(20, 100.0f, 2);
    run->CollisionEvent();
    // Still the 2 set by WinWith: once the run is over, collisions are no longer added.
    EXPECT_EQ(run->ColisionInGame, 2);
    EXPECT_FALSE(run->LoseMenu->activeSelf());
    EXPECT_EQ(Int("CurrentELO"), 319);

    // The second half is the reverse order, a loss before the finish. This run starts from the 319
    // stored above, so the loss leaves 294.
    BuildRun(0);
    // These values would pay a win, so the empty coin label shows that the finish was ignored and
    // not merely worth nothing.
    run->AmountTraffic = 20;
    run->TimeForLevel = 50.0f;
    run->CollisionEvent();
    run->CollisionEvent();
    EXPECT_EQ(run->ColisionInGame, 1);
    Finish(*Car());
    EXPECT_FALSE(run->WinMenu->activeSelf());
    EXPECT_EQ(run->WinCoins->text(), "");
    EXPECT_EQ(Int("CurrentELO"), 294);
}

TEST_F(RankedTest, OnlyAColliderOnThePlayersLayerFinishes) {
    BuildRun();
    run->AmountTraffic = 20;
    run->TimeForLevel = 100.0f;
    // One car fails by layer and tag, the next carries the "Player" tag but sits on layer 5.
    // Neither finishes, so the tag alone is not enough.
    engine::GameObject* trafficCar = Car(0);
    trafficCar->SetTag("Untagged");
    Finish(*trafficCar);
    Finish(*Car(5));
    EXPECT_FALSE(run->wasFinish);
    EXPECT_FALSE(run->WinMenu->activeSelf());
    // No rating was stored before, so the key's absence shows that nothing was paid or taken.
    EXPECT_FALSE(engine.prefs().HasKey("CurrentELO"));
    Finish(*Car());
    EXPECT_TRUE(run->wasFinish);
}

TEST_F(RankedTest, RatingNearTheInt32LimitWrapsWithoutFault) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The win adds 19: five steps reach the maximum, the sixth lands on the minimum and 13 more
    // give minimum + 13. The remainder of that by 100 is -35, which the slider holds at 0.
    SetInt("CurrentELO", kMax - 5);
    SetInt("CurrentRank", kMax / 100);
    BuildRun();
    WinWith(20, 100.0f, 2);
    EXPECT_EQ(Int("CurrentELO"), std::numeric_limits<std::int32_t>::min() + 13);
    EXPECT_EQ(run->expForLvl->text(), "0 / 100") << "a negative remainder is held at the minimum";
    EXPECT_FALSE(engine.log().Contains("", engine::LogLevel::Error));
}

TEST_F(RankedTest, ReturnButtonLoadsTheLobbyInTheBackground) {
    bool built = false;
    engine.scenes().Register(0, "Garage", [&built](engine::Engine&) { built = true; });
    BuildRun();
    run->LoaderScene();
    EXPECT_TRUE(engine.scenes().LoadPending());
    // The load takes an unstated number of frames, so the loop stops as soon as the scene is built
    // and gives up after ten, which keeps a failed load from hanging the test.
    for (int i = 0; i < 10 && !built; ++i) {
        engine.RunFrame();
    }
    EXPECT_TRUE(built);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 0);
}

// Only the root carries the "Player" tag, and the wheel sits two levels below it, so the layer has
// to reach the whole hierarchy. This matters because the finish accepts a collider only on
// kPlayerLayer.
TEST_F(RankedTest, TheWholePlayersCarIsPutOnTheFinishLayerWhenTheSceneStarts) {
    engine::GameObject* car = engine.CreateObject("Car");
    car->SetTag("Player");
    engine::GameObject* body = engine.CreateObject("Body", &car->transform());
    engine::GameObject* wheel = engine.CreateObject("Wheel", &body->transform());
    engine::GameObject* other = engine.CreateObject("TrafficCar");
    engine.CreateObject("Line")->AddComponent<PlayerCarLayer>();
    engine.RunFrame();
    EXPECT_EQ(car->layer(), PerevallWinOrLose::kPlayerLayer);
    EXPECT_EQ(body->layer(), PerevallWinOrLose::kPlayerLayer);
    EXPECT_EQ(wheel->layer(), PerevallWinOrLose::kPlayerLayer);
    // The untagged traffic car keeps layer 0, otherwise traffic could finish the run.
    EXPECT_EQ(other->layer(), 0);
}

} // namespace
} // namespace game::test
