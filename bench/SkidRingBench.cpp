// What a full ring of skid marks costs the rasteriser. A chase view of a road with a car, a few
// buildings and the sun, drawn at 1280x720 by the window's renderer, once with the scene's ring
// empty and once with all 4096 quads laid as two wheel tracks curving away across the road
// (several passes over the same stretch, as a player drifting back and forth leaves them). Each
// iteration draws one frame of each, interleaved so a load change on the machine touches both,
// and waits for the GL to finish each frame: the rasteriser's work is inside the times.
//
// Counters: `empty_ms` and `full_ms` per frame, `ring_ms` their difference (the marks' cost);
// `ring_cpu_ms` the same difference in the process's CPU time (the rasteriser's threads
// included), which a loaded machine disturbs less than the wall clock.
// Run under Xvfb with the rasteriser's threads pinned, so runs compare:
//   LP_NUM_THREADS=4 xvfb-run -a build/release/bench/serpentine_bench --benchmark_filter=SkidRing

#include "GlTestContext.h"

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/effects/Skidmarks.h"
#include "render/SceneRenderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A colour and depth target of the window's size, bound for drawing while it lives.
class FrameTarget {
public:
    FrameTarget() {
        glGenRenderbuffers(2, buffers_.data());
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers_[1]);
    }
    ~FrameTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, buffers_.data());
    }
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    bool complete() const {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

private:
    GLuint framebuffer_ = 0;
    std::array<GLuint, 2> buffers_{};
};

void AddShape(engine::Engine& engine, const char* mesh, const char* name, const Vector3& position,
              const Vector3& size, engine::Color color) {
    auto* shape = engine.CreateObject(name)->AddComponent<engine::MeshRenderer>();
    shape->SetMesh(mesh);
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(color);
    shape->SetSharedMaterial(material);
    shape->transform().SetPosition(position);
    shape->transform().SetLocalScale(size);
}

// The car's path on pass `pass`: a lazy S across the road from beside the car to 54 m
// ahead, each pass a little wider and shifted, so the tracks cross and overlap as real ones do.
Vector3 PathPoint(float distance, int pass) {
    const float swing = 3.0f + 0.25f * static_cast<float>(pass % 5);
    const float phase = 0.4f * static_cast<float>(pass);
    return {swing * std::sin(distance / 9.0f + phase) - 0.3f * static_cast<float>(pass % 3), 0.0f,
            distance - 2.0f};
}

// Lays both rear wheels' tracks along the path, pass after pass, until every ring slot holds a
// quad (a strip's first section draws none, so that takes a little more than one lap).
void FillRing(game::Skidmarks& ring) {
    constexpr float kStep = 0.4f;
    constexpr float kLength = 56.0f;
    constexpr float kHalfTrack = 0.8f;
    for (int pass = 0; ring.quadCount() < game::Skidmarks::MAX_MARKS; ++pass) {
        std::array<int, 2> last = {-1, -1};
        for (float s = 0.0f; s <= kLength; s += kStep) {
            const Vector3 at = PathPoint(s, pass);
            Vector3 ahead = PathPoint(s + kStep, pass) - at;
            ahead = ahead.Normalized();
            const Vector3 side{ahead.z, 0.0f, -ahead.x};
            // The marks fade in and out along a slide, as the slip comes and goes.
            const float opacity = 0.55f + 0.45f * std::sin(s / 5.0f);
            for (int wheel = 0; wheel < 2; ++wheel) {
                const float offset = wheel == 0 ? -kHalfTrack : kHalfTrack;
                last[wheel] = ring.AddSkidMark(at + side * offset, Vector3::Up, opacity,
                                               last[wheel], game::Skidmarks::MARK_WIDTH);
            }
        }
    }
}

// The scene a driving frame shows: the chase camera 6 m behind and above the car, the road
// ahead on grass, buildings along it, the sun low to one side.
struct DrivingScene {
    explicit DrivingScene(bool fullRing, int samples) {
        engine.quality().SetAntiAliasing(samples);
        auto* camera = engine.CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);
        camera->transform().SetPosition({0.0f, 2.4f, -6.0f});
        camera->transform().LookAt(Vector3{0.0f, 0.8f, 8.0f});
        auto* sun = engine.CreateObject("Sun")->AddComponent<engine::Light>();
        sun->SetType(engine::LightType::Directional);
        sun->transform().SetEulerAngles({35.0f, -40.0f, 0.0f});
        AddShape(engine, "plane", "Grass", {0.0f, -0.05f, 100.0f}, {300.0f, 1.0f, 300.0f},
                 {0.25f, 0.45f, 0.2f, 1.0f});
        AddShape(engine, "plane", "Road", {0.0f, 0.0f, 100.0f}, {14.0f, 1.0f, 240.0f},
                 {0.3f, 0.3f, 0.32f, 1.0f});
        AddShape(engine, "box", "Car", {0.0f, 0.7f, 0.0f}, {1.8f, 1.3f, 4.3f},
                 {0.7f, 0.1f, 0.1f, 1.0f});
        for (int i = 0; i < 8; ++i) {
            const float z = 15.0f + 22.0f * static_cast<float>(i);
            const float height = 6.0f + 3.0f * static_cast<float>(i % 3);
            AddShape(engine, "box", "House", {-15.0f, height * 0.5f, z}, {8.0f, height, 12.0f},
                     {0.75f, 0.7f, 0.6f, 1.0f});
            AddShape(engine, "box", "House", {15.0f, height * 0.5f, z + 10.0f},
                     {8.0f, height, 12.0f}, {0.6f, 0.62f, 0.7f, 1.0f});
        }
        ring = &game::Skidmarks::InScene(engine);
        if (fullRing) {
            FillRing(*ring);
        }
        engine.RunFrame(); // publishes the ring's mesh
    }

    engine::Engine engine{{.echoLog = false}};
    game::Skidmarks* ring = nullptr;
};

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// One frame's wall-clock and CPU milliseconds.
struct FrameCost {
    double wall = 0.0;
    double cpu = 0.0;
    FrameCost& operator+=(const FrameCost& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

FrameCost DrawFrame(render::SceneRenderer& renderer, engine::Engine& engine) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuMs();
    renderer.Render(engine, kWidth, kHeight);
    glFinish();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
            CpuMs() - cpuStart};
}

// Both scenes, each with its own renderer (a renderer keeps the GL buffers of the meshes it
// drew last), drawn in turns on the current context.
void DrawBothScenes(benchmark::State& state) {
    const auto samples = static_cast<int>(state.range(0));
    FrameTarget target;
    DrivingScene empty(false, samples);
    DrivingScene full(true, samples);
    render::SceneRenderer emptyRenderer;
    render::SceneRenderer fullRenderer;
    std::string error;
    if (!target.complete() || !emptyRenderer.Initialize(&error) ||
        !fullRenderer.Initialize(&error)) {
        state.SkipWithError(("no renderer: " + error).c_str());
        return;
    }
    // The first frames upload the meshes and the ring and fill the driver's caches.
    for (int i = 0; i < 3; ++i) {
        DrawFrame(emptyRenderer, empty.engine);
        DrawFrame(fullRenderer, full.engine);
    }
    FrameCost emptyCost;
    FrameCost fullCost;
    for (auto _ : state) {
        emptyCost += DrawFrame(emptyRenderer, empty.engine);
        fullCost += DrawFrame(fullRenderer, full.engine);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["empty_ms"] = emptyCost.wall / frames;
    state.counters["full_ms"] = fullCost.wall / frames;
    state.counters["ring_ms"] = (fullCost.wall - emptyCost.wall) / frames;
    state.counters["ring_cpu_ms"] = (fullCost.cpu - emptyCost.cpu) / frames;
    state.counters["quads"] = full.ring->quadCount();
    state.counters["triangles"] = fullRenderer.frameStats().dynamicMeshTriangles;
    state.counters["samples"] = fullRenderer.frameStats().samples;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    emptyRenderer.Shutdown();
    fullRenderer.Shutdown();
}

// `range(0)`: samples per pixel (4 is the top quality level's count, 1 the lowest's).
void SkidRingFrame(benchmark::State& state) {
    render::test::GlTestContext gl;
    std::string skip;
    if (!gl.Open(skip)) {
        state.SkipWithError(skip.c_str());
        gl.Close();
        return;
    }
    DrawBothScenes(state);
    gl.Close();
}
BENCHMARK(SkidRingFrame)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
