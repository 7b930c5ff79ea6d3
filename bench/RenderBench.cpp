// The renderer's scene walk, the CPU half of drawing a frame: collecting the camera, the lights
// and a draw item per sub-mesh from the engine's scene. No GL here; the window's frame report
// gives the GL submission under the real rasteriser.

#include "app/Game.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "render/SceneWalk.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float kAspect = 1280.0f / 720.0f;

void Report(benchmark::State& state, const render::SceneWalk& walk) {
    state.counters["objects"] = static_cast<double>(walk.visitedObjects());
    state.counters["draw_items"] =
        static_cast<double>(walk.opaque().size() + walk.transparent().size());
}

// The lobby as a first start shows it: the showroom car on its stand, the orbiting camera and
// the whole interface (which the walk visits but draws nothing of).
void LobbySceneWalk(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("serpentine-render-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        app::Game game({.dataDir = dir, .echoLog = false});
        game.Boot();
        for (int i = 0; i < 10; ++i) {
            game.engine().RunFrame();
        }
        render::SceneWalk walk;
        walk.Collect(game.engine(), kAspect);
        for (auto _ : state) {
            walk.Collect(game.engine(), kAspect);
            benchmark::DoNotOptimize(walk.opaque().data());
        }
        Report(state, walk);
    }
    fs::remove_all(dir);
}
BENCHMARK(LobbySceneWalk)->Unit(benchmark::kMicrosecond);

// How the walk scales: `range(0)` cars of six parts (body, cabin, four wheels: 12 draw items)
// under one root, in front of one camera.
void CarsSceneWalk(benchmark::State& state) {
    engine::Engine engine({.echoLog = false});
    engine.CreateObject("Camera")->AddComponent<engine::Camera>();
    auto body = std::make_shared<engine::Material>("Body");
    auto glass = std::make_shared<engine::Material>("Glass");
    glass->SetColor({0.1f, 0.1f, 0.1f, 0.6f});
    auto tyre = std::make_shared<engine::Material>("Tyre");
    const auto part = [&](engine::Transform& car, const char* mesh,
                          std::vector<std::shared_ptr<engine::Material>> materials) {
        auto* renderer = engine.CreateObject(mesh, &car)->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterials(std::move(materials));
    };
    engine::Transform& root = engine.CreateObject("Cars")->transform();
    for (long long c = 0; c < state.range(0); ++c) {
        engine::Transform& car = engine.CreateObject("Car", &root)->transform();
        car.SetLocalPosition(
            {static_cast<float>(c % 10) * 3.0f, 0.0f, static_cast<float>(c / 10) * 6.0f + 5.0f});
        part(car, "rounded-box", {body});
        part(car, "rounded-box", {body, glass});
        for (int w = 0; w < 4; ++w) {
            part(car, "cylinder", {tyre, body});
        }
    }
    render::SceneWalk walk;
    walk.Collect(engine, kAspect);
    for (auto _ : state) {
        walk.Collect(engine, kAspect);
        benchmark::DoNotOptimize(walk.opaque().data());
    }
    Report(state, walk);
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(walk.opaque().size() + walk.transparent().size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CarsSceneWalk)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
