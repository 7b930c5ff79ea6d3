/*
 * Plays whole parking levels from the saved values to the finish or failure panel. Holding all
 * sensors for four seconds finishes a level, which pays coins, stars and progress; running out of
 * time fails it, and either outcome must happen once only. Each test stores its saved values
 * first, builds the level, parks the car and lets game time pass. Tests that build several levels
 * destroy the manager and the car in between and run a frame before building again.
 */
#include "game/levels/ParkingManager.h"

#include "game/levels/LevelFixture.h"
#include "game/levels/TimeDown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace game::test {
namespace {

using ParkingManagerTest = LevelTest;

TEST_F(ParkingManagerTest, TheCountdownStartsAgainWhenASensorDropsOut) {
    SetInt("LevelID", 1);
    SetInt("SuccessLevels", 1);
    Build();
    // A set keeps each text once, so the check covers which numbers appeared but not how long each
    // one stood. At 60 frames a second, 170 frames are about 2.83 s, too short for the "0" of the
    // fourth second.
    std::set<std::string> shown;
    Park(true);
    for (int frame = 0; frame < 170; ++frame) { // under 3 s
        engine.RunFrame();
        shown.insert(Text(manager->CountDownText));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(Shown(manager->TimerCountMen));
    EXPECT_EQ(manager->ParkRenderer->material()->color().r, 0.0f) << "green while parked";

    // One sensor is enough to break the parking; the other five still report.
    manager->tBack = false; // the tail leaves its end of the bay
    engine.RunFrame();
    EXPECT_FALSE(manager->isFinish);
    EXPECT_EQ(Text(manager->CountDownText), "3");
    EXPECT_FALSE(Shown(manager->TimerCountMen));
    EXPECT_EQ(manager->ParkRenderer->material()->color().r, 1.0f) << "white again";

    manager->tBack = true;
    // 3.9 s and then 0.2 s bracket the four-second mark. Had the earlier 2.8 s been kept, the
    // level would already be finished at the first check.
    Advance(3.9f);
    EXPECT_FALSE(manager->FinisheD) << "the four seconds count from the return";
    EXPECT_EQ(Text(manager->CountDownText), "0");
    Advance(0.2f);
    EXPECT_TRUE(manager->FinisheD);
    EXPECT_TRUE(Shown(manager->FinishMenu));
}

// The finish of a level at each collision count, first as the next level to pass.
TEST_F(ParkingManagerTest, TheAwardStarsAndProgressFollowTheCollisionCount) {
    const struct {
        std::int32_t collisions;
        std::int32_t coins;
        std::int32_t stars; // -1: the "Star" key is left as it was
        const char* clip;
        bool passes; // "SuccessLevels" moves on
    } cases[] = {
        {0, 300, 3, "Passed", true},
        {1, 200, 2, "Passed", false},
        {2, 100, 1, "Passed", false},
        {3, 7, -1, "Lost", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collisions);
        // The level equals "SuccessLevels", so it is the next one to pass. Coins are paid at every
        // count in the table, but only a run without collisions moves "SuccessLevels" on to 3.
        SetInt("LevelID", 2);
        SetInt("SuccessLevels", 2);
        SetInt("Coins", 50);
        SetInt("LevelXP", 0);
        SetInt("TotalPassed", 0);
        // Stored as -1 so that a finish without stars, which leaves the key alone, can be told
        // from one that writes 0.
        SetInt("Star2", -1);
        Build([&](ParkingManager& m) {
            m.CollisionScore0 = 300;
            m.CollisionScore1 = 200;
            m.CollisionScore2 = 100;
            m.CollisionScore3 = 7;
        });
        // Set after Build, when the manager has started, as if the collisions had happened during
        // play.
        manager->CollisionCount = c.collisions;
        Park(true);
        Advance(4.1f);
        ASSERT_TRUE(manager->FinisheD);
        EXPECT_EQ(Int("Coins"), 50 + c.coins);
        EXPECT_EQ(Int("LevelXP"), c.coins);
        EXPECT_EQ(Int("Star2"), c.stars);
        EXPECT_EQ(Int("SuccessLevels"), c.passes ? 3 : 2);
        EXPECT_EQ(Int("TotalPassed"), 1);
        EXPECT_EQ(Text(manager->FinishScoreText), "Awarded Coins : " + std::to_string(c.coins));
        EXPECT_EQ(Shown(manager->star3), c.stars == 3);
        EXPECT_EQ(Shown(manager->star2), c.stars == 2);
        EXPECT_EQ(Shown(manager->star1), c.stars == 1);
        // Stops here if no sound was played, because the next line reads the optional's content.
        ASSERT_TRUE(manager->As->lastOneShot().has_value());
        EXPECT_EQ(manager->As->lastOneShot()->clip.name, c.clip);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_FALSE(manager->buttons[0]->activeSelf());
        EXPECT_FALSE(manager->buttons[1]->activeSelf());
        EXPECT_FALSE(Shown(manager->Controller));
        EXPECT_FALSE(Shown(manager->voidButton));
        // Both lines must be in the log after a run without collisions, and not both after any
        // other.
        EXPECT_EQ(c.collisions == 0,
                  LoggedLine("2   - LevelID") && LoggedLine("2 - SuccessLevels"));
        // Nothing is paid twice: the level stays finished.
        Advance(5.0f);
        EXPECT_EQ(Int("Coins"), 50 + c.coins);
        EXPECT_EQ(Int("TotalPassed"), 1);
        // The next round needs a single tagged manager and car, and an empty log, or it would find
        // the lines of this round.
        engine.Destroy(&manager->gameObject());
        engine.Destroy(player);
        engine.RunFrame();
        engine.log().Clear();
    }
}

// Level 1 lies below the stored 4, so the balance and the progress stay put while stars, label and
// statistics still take the award. No scores are configured here; the 3 coins are the manager's
// own value.
TEST_F(ParkingManagerTest, AFinishOfALevelAlreadyPassedPaysNothingButShowsTheAward) {
    SetInt("LevelID", 1);
    SetInt("SuccessLevels", 4);
    SetInt("Coins", 10);
    Build();
    Park(true);
    Advance(4.1f);
    EXPECT_EQ(Int("Coins"), 10);
    EXPECT_EQ(Int("SuccessLevels"), 4);
    EXPECT_EQ(Int("Star1"), 3);
    EXPECT_EQ(Text(manager->FinishScoreText), "Awarded Coins : 3");
    EXPECT_EQ(Int("LevelXP"), 3) << "the statistics count the award all the same";
}

// "LevelNum" is one ahead of the level it waits for: level 3 moves 4 to 5, while level 1 leaves 4
// alone. "PassedLevels" rises in the same cases only. Level 0 with a stored 0 shows that an equal
// number does not count.
TEST_F(ParkingManagerTest, LevelNumMovesOnlyForTheLevelJustBelowIt) {
    const struct {
        std::int32_t level, levelNum, levelNumAfter, passedAfter;
    } cases[] = {{3, 4, 5, 1}, {1, 4, 4, 0}, {0, 1, 2, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SetInt("LevelID", c.level);
        SetInt("LevelNum", c.levelNum);
        SetInt("PassedLevels", 0);
        Build();
        Park(true);
        Advance(4.1f);
        EXPECT_EQ(Int("LevelNum"), c.levelNumAfter);
        EXPECT_EQ(Int("PassedLevels"), c.passedAfter);
        engine.Destroy(&manager->gameObject());
        engine.Destroy(player);
        engine.RunFrame();
    }
}

TEST_F(ParkingManagerTest, TheBestRemainingTimeIsKeptAndShown) {
    SetInt("LevelID", 5);
    engine.prefs().SetFloat("Minutes5", 0.0f);
    engine.prefs().SetFloat("Seconds5", 40.0f);
    Build([](ParkingManager& m) {
        m.timeLimit = true;
        // 49.2 s less the four seconds of parking leave about 45.2, more than the stored 40, so
        // the record is replaced. The labels cut this to 45.
        m.minutes = 0.0f;
        m.seconds = 49.2f;
    });
    EXPECT_TRUE(Shown(manager->TimeDownMenu));
    Park(true);
    Advance(4.1f);
    EXPECT_NEAR(Float("Seconds5"), 45.2f, 0.1f) << "the seconds left at the finish";
    EXPECT_EQ(Float("Minutes5"), 0.0f);
    EXPECT_EQ(Text(manager->bestTime), "Best Time : 00:45");
    EXPECT_EQ(Text(manager->currentTime), "CurrentTime : 00:45");
}

TEST_F(ParkingManagerTest, TheTimeLimitFailsTheLevelOnceAndStopsAtTheFinish) {
    SetInt("LevelID", 5);
    Build([&](ParkingManager& m) {
        m.timeLimit = true;
        m.minutes = 1.0f;
        m.seconds = 0.0f;
        // The time-limit label counts beside the manager; only one failure may be counted.
        auto* label = m.gameObject().AddComponent<TimeDown>();
        label->_text = m._text;
        label->minutes = 1.0f;
        label->seconds = 0.0f;
    });
    Advance(57.0f);
    EXPECT_FALSE(Shown(manager->FailedMenu));
    // The frame run by Build has already used a little time, so slightly less than 3 s remain and
    // the cut text reads 2.
    EXPECT_EQ(Text(manager->_text), "0:2");
    Advance(4.0f);
    EXPECT_TRUE(Shown(manager->FailedMenu));
    EXPECT_EQ(Int("TotalFailed"), 1);
    EXPECT_EQ(Text(manager->_text), "00:00");
    // The manager switches itself off when it fails the level, so the parking below finds nothing
    // that could finish it.
    EXPECT_FALSE(manager->enabled());
    EXPECT_EQ(manager->As->lastOneShot()->clip.name, "Lost");
    Park(true);
    Advance(5.0f);
    EXPECT_FALSE(manager->FinisheD) << "a failed level is not finished by parking";
    EXPECT_EQ(Int("TotalFailed"), 1);

    // A finish with time left: the limit stops there, and its end fails nothing.
    engine.Destroy(&manager->gameObject());
    engine.Destroy(player);
    engine.RunFrame();
    SetInt("TotalFailed", 0);
    Build([](ParkingManager& m) {
        m.timeLimit = true;
        m.minutes = 0.0f;
        m.seconds = 10.0f;
    });
    Park(true);
    Advance(4.1f);
    ASSERT_TRUE(manager->FinisheD);
    // Game time passes the original 10 s limit here, which would fail the level if the countdown
    // were still running after the finish.
    Advance(10.0f);
    EXPECT_FALSE(Shown(manager->FailedMenu));
    EXPECT_EQ(Int("TotalFailed"), 0);
    EXPECT_TRUE(Shown(manager->FinishMenu));
}

TEST_F(ParkingManagerTest, HostileSavedValuesNeverPayTwiceNorOverflow) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Level and progress are equal, so the level counts as the next to pass and pays. With one
    // coin of room left, the award has to stop at the limit, as do the progress and the count of
    // passed levels.
    SetInt("LevelID", kMax);
    SetInt("SuccessLevels", kMax);
    SetInt("Coins", kMax - 1);
    SetInt("TotalPassed", kMax);
    SetInt("LevelNum", std::numeric_limits<std::int32_t>::min());
    // The NaN is never replaced as the best time, and the absent seconds read 0, so the label
    // shows "NaN:00".
    engine.prefs().SetFloat("Minutes" + std::to_string(kMax),
                            std::numeric_limits<float>::quiet_NaN());
    // Leaves one button where the finish expects two.
    Build([](ParkingManager& m) { m.buttons.pop_back(); });
    Park(true);
    Advance(4.1f);
    EXPECT_TRUE(manager->FinisheD);
    EXPECT_EQ(Int("Coins"), kMax);
    EXPECT_EQ(Int("SuccessLevels"), kMax);
    EXPECT_EQ(Int("TotalPassed"), kMax);
    EXPECT_EQ(Text(manager->bestTime), "Best Time : NaN:00");
    // One button short: only its own hides stop, with an error line.
    EXPECT_TRUE(engine.log().Contains("ParkingManager buttons", engine::LogLevel::Error));
    EXPECT_TRUE(Shown(manager->FinishMenu));
    EXPECT_FALSE(Shown(manager->Controller));
    Advance(1.0f);
    EXPECT_EQ(Int("Coins"), kMax);
}

} // namespace
} // namespace game::test
