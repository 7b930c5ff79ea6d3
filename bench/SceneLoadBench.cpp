// Loading the mountain pass headless: the first load of a game, and a load that follows one
// (a retry, or the other season), which reuses what the first built. Each iteration is the
// frame that swaps the scene in: the old scene's destruction, the builder, the creation and
// start steps, and that frame's physics.

#include "BootedGame.h"
#include "TempFolder.h"

#include "app/Game.h"
#include "content/SceneTable.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void LoadFrame(app::Game& game, int scene) {
    game.engine().scenes().LoadScene(scene);
    game.engine().RunFrame();
}

// Scene `range(0)` loaded into a game that has never loaded the pass.
void PassFirstLoad(benchmark::State& state) {
    TempFolder folder("serpentine-scene-load-bench");
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<app::Game> game = BootedGame(folder);
        state.ResumeTiming();
        LoadFrame(*game, static_cast<int>(state.range(0)));
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PassFirstLoad)
    ->Arg(content::kRankedSummerScene)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Scene `range(0)` loaded again and again after a first load of the summer pass: a retry of
// the same run, or the winter pass after the summer one.
void PassLoadAgain(benchmark::State& state) {
    TempFolder folder("serpentine-scene-load-bench");
    std::unique_ptr<app::Game> game = BootedGame(folder);
    LoadFrame(*game, content::kRankedSummerScene);
    for (auto _ : state) {
        LoadFrame(*game, static_cast<int>(state.range(0)));
    }
}
BENCHMARK(PassLoadAgain)
    ->Arg(content::kRankedSummerScene)
    ->Arg(content::kRankedWinterScene)
    ->Unit(benchmark::kMillisecond);

} // namespace
