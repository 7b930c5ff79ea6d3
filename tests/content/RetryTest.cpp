// Retrying a drive over and over from the frozen pause overlay: every retry rebuilds the scene
// from scratch, and nothing of the runs before it may stay behind (objects, routines).

#include "LobbyPlayFixture.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace content::test {
namespace {

using RetryPlay = LobbyPlay;

struct Census {
    std::size_t objects = 0;
    std::size_t routines = 0;
};

class RetryScenes : public RetryPlay, public ::testing::WithParamInterface<int> {
protected:
    Census Count() { return {engine().AllObjects().size(), engine().routines().Count()}; }
};

// A retry from the frozen overlay (paused after the warm-up) starts the scene afresh with time
// running; then a hundred more retries in a row leave nothing behind.
TEST_P(RetryScenes, RetriesRestartTheSceneAndLeaveTheObjectAndRoutineCountsWhereTheyStarted) {
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    const std::string retry = "press Canvas/PauseButton\n"
                              "press Canvas/PauseMenu/Retry\n"
                              "frames 2\n";
    Play("load " + std::to_string(GetParam()) + "\nwait 4\n" + retry);
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_EQ(engine().scenes().activeSceneIndex(), GetParam());

    Play("frames 10");
    const Census start = Count();
    for (int run = 0; run < 100 && !HasFailure(); ++run) {
        Play(retry + "frames 10\n");
    }
    const Census end = Count();
    EXPECT_EQ(end.objects, start.objects);
    EXPECT_EQ(end.routines, start.routines);
    EXPECT_EQ(engine().scenes().activeSceneIndex(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Drives, RetryScenes, ::testing::Values(1, 3, 4));

} // namespace
} // namespace content::test
