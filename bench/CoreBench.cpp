// The engine core's frame loop: the cost of one frame step per component, the frame's fixed
// overhead, and a headless start up to the first frame of scene 0.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/PrefStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

engine::Engine::Settings Quiet() {
    engine::Engine::Settings settings;
    settings.echoLog = false;
    return settings;
}

// A component whose frame step does trivial work.
class Counter final : public engine::Component {
public:
    void Update() override { ++count_; }
    long long count() const { return count_; }

private:
    long long count_ = 0;
};

// A component with no frame step of its own, like most of a scene's components.
class Idle final : public engine::Component {};

// One frame with `range(0)` objects, each with one Counter. Reported per component.
void FrameStepPerComponent(benchmark::State& state) {
    const auto count = state.range(0);
    engine::Engine engine(Quiet());
    for (long long i = 0; i < count; ++i) {
        engine.CreateObject("Counter")->AddComponent<Counter>();
    }
    // Start steps run, and the hooks a type leaves alone drop out of their lists.
    engine.RunFrame();
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameStepPerComponent)->Arg(1000)->Arg(10000)->Arg(100000);

// The frame's fixed overhead: an empty scene, and a scene of objects without frame steps.
void EmptyFrame(benchmark::State& state) {
    engine::Engine engine(Quiet());
    for (long long i = 0; i < state.range(0); ++i) {
        engine.CreateObject("Idle")->AddComponent<Idle>();
    }
    engine.RunFrame();
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
}
BENCHMARK(EmptyFrame)->Arg(0)->Arg(10000);

// From constructing the engine (with an empty data folder's store opened) to the end of the
// first frame of scene 0, which builds `range(0)` objects of three components each.
void HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto objects = state.range(0);
    const fs::path dir =
        fs::temp_directory_path() / ("serpentine-core-bench-" + std::to_string(::getpid()));
    std::optional<engine::Engine> engine;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        state.ResumeTiming();

        engine.emplace(Quiet());
        engine->prefs().Open(dir / "prefs.db");
        engine->scenes().Register(0, "Garage", [objects](engine::Engine& e) {
            for (long long i = 0; i < objects; ++i) {
                engine::GameObject* object = e.CreateObject("Object " + std::to_string(i));
                object->AddComponent<Counter>();
                object->AddComponent<Idle>();
                object->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            }
        });
        engine->scenes().LoadScene(0);
        engine->RunFrame();
        benchmark::DoNotOptimize(engine->AllObjects().size());

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(HeadlessStartToFirstFrame)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
