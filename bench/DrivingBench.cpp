// Driving played headless, as the tests and tours play it: a ranked run on the pass with its
// traffic and the player's car on the autopilot. How many times faster than real time one core
// simulates it, and what one frame of game logic and physics costs.

#include "app/Game.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "kit/traffic/Autopilot.h"
#include "kit/traffic/TrafficSystem.h"
#include "kit/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// A fresh folder for a run's store, removed after the game that uses it has shut down.
class TempFolder {
public:
    TempFolder()
        : path_(fs::temp_directory_path() /
                ("serpentine-driving-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// The summer pass with `cars` of traffic, a player past the first-run prompts in the starter
/// car, warmed up for a few seconds and then driven by the autopilot.
class RankedRun {
public:
    explicit RankedRun(int cars) : game_({.dataDir = folder_.path(), .echoLog = false}) {
        engine::PrefStore& prefs = game_.engine().prefs();
        for (const char* key : {"SL", "LoadingFlag1"}) {
            prefs.SetInt(key, 1);
        }
        prefs.SetInt("FirstRun", 3);
        prefs.SetInt("Car0", 3);
        prefs.SetInt("CarID", 0);
        game_.Boot();
        game::ChangeTrafficRank::AmountTraffic(game_.engine()) = cars;
        game_.engine().scenes().LoadScene(3);
        game_.engine().RunFor(4.0f);
        if (kit::vehicle::VehicleController* car =
                kit::vehicle::VehicleController::Active(game_.engine())) {
            car->gameObject().AddComponent<kit::traffic::Autopilot>();
        }
        game_.engine().RunFor(4.0f);
    }

    engine::Engine& engine() { return game_.engine(); }

    int carsOnRoad() {
        auto* traffic = engine().FindObjectOfType<kit::traffic::TrafficSystem>();
        return traffic != nullptr ? traffic->activeCarCount() : 0;
    }

private:
    TempFolder folder_; // first, so that it goes after the game
    app::Game game_;
};

// One iteration is one simulated second; "realtime" is simulated seconds per second of CPU.
void RankedRunSimulatedSecond(benchmark::State& state) {
    RankedRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        run.engine().RunFor(1.0f);
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cars_on_road"] = run.carsOnRoad();
}
BENCHMARK(RankedRunSimulatedSecond)->Arg(30)->Iterations(60)->Unit(benchmark::kMillisecond);

// One headless frame (game logic, and the physics steps that fall in it) with heavy traffic.
void DrivingFrame(benchmark::State& state) {
    RankedRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        run.engine().RunFrame();
    }
    state.counters["cars_on_road"] = run.carsOnRoad();
}
BENCHMARK(DrivingFrame)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
