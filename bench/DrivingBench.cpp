// Driving played headless, as the tests and tours play it: a ranked run on the pass and the
// free ride in the town, each with its traffic and the player's car on the autopilot. How many
// times faster than real time one core simulates them, what each car of traffic adds, and what
// one frame of game logic and physics costs.

#include "TempFolder.h"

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

#include <string>
#include <time.h>

namespace {

double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Which scene a run drives in.
enum class Drive { RankedPass, FreeRideTown };

/// A driving scene with a traffic pool of `cars` (the slider's value: how many of them are on
/// the road at a time varies as cars are recycled and spawned), a player past the first-run
/// prompts in the starter car, warmed up for a few seconds and then driven by the autopilot.
class DrivingRun {
public:
    DrivingRun(Drive drive, int cars) : game_({.dataDir = folder_.path(), .echoLog = false}) {
        engine::PrefStore& prefs = game_.engine().prefs();
        for (const char* key : {"SL", "LoadingFlag1"}) {
            prefs.SetInt(key, 1);
        }
        prefs.SetInt("FirstRun", 3);
        prefs.SetInt("Car0", 3);
        prefs.SetInt("CarID", 0);
        prefs.SetInt("LevelID", 0);
        prefs.SetInt("trafficCount", cars);
        game_.Boot();
        game::ChangeTrafficRank::AmountTraffic(game_.engine()) = cars;
        game_.engine().scenes().LoadScene(drive == Drive::RankedPass ? kPassScene : kTownScene);
        game_.engine().RunFor(4.0f);
        traffic_ = game_.engine().FindObjectOfType<kit::traffic::TrafficSystem>();
        if (kit::vehicle::VehicleController* car =
                kit::vehicle::VehicleController::Active(game_.engine())) {
            auto* pilot = car->gameObject().AddComponent<kit::traffic::Autopilot>();
            // A ranked run without traffic switches its traffic off, lanes and all; the car
            // still drives them, as in the free ride, so that both scenes play the same thing.
            pilot->traffic = traffic_;
        }
        game_.engine().RunFor(4.0f);
    }

    engine::Engine& engine() { return game_.engine(); }

    int carsOnRoad() const {
        const kit::traffic::TrafficSystem* traffic = traffic_.Get();
        return traffic != nullptr ? traffic->activeCarCount() : 0;
    }

    /// Seconds of this thread's CPU time that `simulated` seconds of play take (on a shared
    /// machine the wall clock also counts the time others had the core).
    double SecondsFor(float simulated) {
        const double start = ThreadSeconds();
        engine().RunFor(simulated);
        return ThreadSeconds() - start;
    }

private:
    static constexpr int kTownScene = 1;
    static constexpr int kPassScene = 3;

    TempFolder folder_{"serpentine-driving-bench"}; // first, so that it goes after the game
    app::Game game_;
    engine::Ref<kit::traffic::TrafficSystem> traffic_;
};

// One iteration is one simulated second; "realtime" is simulated seconds per second of CPU.
// "cars_on_road" is the mean over the iterations. "us_per_car" is what one car on the road adds
// to a simulated second, against the same scene without traffic timed just before.
void SimulatedSecond(benchmark::State& state, Drive drive) {
    const int pool = static_cast<int>(state.range(0));
    constexpr float kBaselineSeconds = 5.0f;
    double emptyRoad = 0.0;
    if (pool > 0) {
        DrivingRun empty(drive, 0);
        emptyRoad = empty.SecondsFor(kBaselineSeconds) / static_cast<double>(kBaselineSeconds);
    }
    DrivingRun run(drive, pool);
    long long cars = 0;
    double spent = 0.0;
    for (auto _ : state) {
        spent += run.SecondsFor(1.0f);
        cars += run.carsOnRoad();
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double meanCars = static_cast<double>(cars) / iterations;
    state.counters["realtime"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    state.counters["cars_on_road"] = meanCars;
    if (pool > 0 && meanCars > 0.0) {
        state.counters["us_per_car"] = (spent / iterations - emptyRoad) / meanCars * 1e6;
    }
}

void RankedRunSimulatedSecond(benchmark::State& state) {
    SimulatedSecond(state, Drive::RankedPass);
}
BENCHMARK(RankedRunSimulatedSecond)
    ->ArgName("pool")
    ->Arg(0)
    ->Arg(30)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

void FreeRideSimulatedSecond(benchmark::State& state) {
    SimulatedSecond(state, Drive::FreeRideTown);
}
BENCHMARK(FreeRideSimulatedSecond)
    ->ArgName("pool")
    ->Arg(0)
    ->Arg(30)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// One headless frame (game logic, and the physics steps that fall in it) on the pass with the
// ranked slider's largest traffic pool, 50; "cars_on_road" is the mean over the frames (fewer
// than the pool: cars wait off the road until there is room for them out of the player's view).
void DrivingFrame(benchmark::State& state) {
    DrivingRun run(Drive::RankedPass, static_cast<int>(state.range(0)));
    long long cars = 0;
    for (auto _ : state) {
        run.engine().RunFrame();
        cars += run.carsOnRoad();
    }
    state.counters["cars_on_road"] =
        static_cast<double>(cars) / static_cast<double>(state.iterations());
}
BENCHMARK(DrivingFrame)->ArgName("pool")->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
