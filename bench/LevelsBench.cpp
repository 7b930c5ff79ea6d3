// The parking levels' cost: what they add to loading the free ride (every level root is built
// with the scene, one is shown), and one frame step of a level's manager, each beside its
// yardstick in the same run.

#include "BootedGame.h"
#include "TempFolder.h"

#include "app/Game.h"
#include "content/SceneTable.h"
#include "engine/object/Component.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/levels/ParkingManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

/// A build index of the bench's own: the free ride with empty level roots.
constexpr int kBareFreeRide = 90;

/// A booted game of a player past the first-run prompts, in the starter car, no traffic, with
/// "LevelID" = `level`; the bare free ride is registered beside the game's scenes.
std::unique_ptr<app::Game> LevelGame(const TempFolder& folder, int level) {
    std::unique_ptr<app::Game> game = BootedGame(folder, {{"Car0", 3},
                                                          {"CarID", 0},
                                                          {"trafficCount", 0},
                                                          {"LevelID", level},
                                                          {"SuccessLevels", level}});
    game->engine().scenes().Register(kBareFreeRide, "FreeRideBare", [](engine::Engine& e) {
        content::BuildFreeRideScene(e, false);
    });
    return game;
}

void LoadAgainAndAgain(benchmark::State& state, int scene, int level) {
    TempFolder folder("serpentine-levels-bench");
    std::unique_ptr<app::Game> game = LevelGame(folder, level);
    game->engine().scenes().LoadScene(scene);
    game->engine().RunFrame();
    for (auto _ : state) {
        game->engine().scenes().LoadScene(scene);
        game->engine().RunFrame();
    }
}

// The yardstick: the town, its traffic system and driving rig, with no level in it.
void FreeRideLoadWithoutLevels(benchmark::State& state) {
    LoadAgainAndAgain(state, kBareFreeRide, 0);
}
BENCHMARK(FreeRideLoadWithoutLevels)->Unit(benchmark::kMillisecond)->Iterations(12);

// The scene as the game loads it, with level `range(0)` shown (0 the free ride's own bay).
void FreeRideLoadWithLevel(benchmark::State& state) {
    LoadAgainAndAgain(state, content::kFreeRideScene, static_cast<int>(state.range(0)));
}
BENCHMARK(FreeRideLoadWithLevel)
    ->ArgName("level")
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

/// The scene with level `level` loaded and settled for a second.
struct LevelInPlay {
    explicit LevelInPlay(int level) : game(LevelGame(folder, level)) {
        game->engine().scenes().LoadScene(content::kFreeRideScene);
        game->engine().RunFor(1.0f);
        manager = game->engine().FindObjectOfType<game::ParkingManager>();
    }
    TempFolder folder{"serpentine-levels-bench"};
    std::unique_ptr<app::Game> game;
    game::ParkingManager* manager = nullptr;
};

// One frame step of the manager of level `range(0)`: arg 1 with the car outside the bay, the
// timed level 5 with its limit running; `range(1)` 1 holds the car in the bay all along (the
// countdown's path).
void ParkingManagerStep(benchmark::State& state) {
    LevelInPlay play(static_cast<int>(state.range(0)));
    game::ParkingManager* manager = play.manager;
    if (manager == nullptr) {
        state.SkipWithError("no level manager in the scene");
        return;
    }
    const bool parked = state.range(1) != 0;
    for (auto _ : state) {
        manager->t0 = manager->t1 = manager->t2 = manager->t3 = parked;
        manager->tFront = manager->tBack = parked;
        manager->Update();
        benchmark::DoNotOptimize(manager->isFinish);
    }
}
BENCHMARK(ParkingManagerStep)
    ->ArgNames({"level", "parked"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Unit(benchmark::kMicrosecond);

/// A component whose frame step does nothing: the cost of the call alone.
class Idle final : public engine::Component {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

// The yardstick of the manager's step: an empty frame step of a component in the same scene.
void EmptyComponentStep(benchmark::State& state) {
    LevelInPlay play(1);
    engine::GameObject* holder = play.game->engine().CreateObject("Idle");
    engine::Component* idle = holder->AddComponent<Idle>();
    for (auto _ : state) {
        idle->Update();
    }
}
BENCHMARK(EmptyComponentStep)->Unit(benchmark::kMicrosecond);

} // namespace
