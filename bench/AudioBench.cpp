// The game's sound: making its synthesised clips, and mixing 32 playing sources through OpenAL
// Soft's loopback device, each measured per 10 ms of sound made. The game's budget is 1 ms of
// CPU per 10 ms of sound with 32 sources; the same frames without an output stand beside the
// mix as its baseline.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSamples.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/runtime/Engine.h"
#include "kit/sound/SoundRecipes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

engine::Engine::Settings Quiet() {
    engine::Engine::Settings settings;
    settings.echoLog = false;
    return settings;
}

// Per 10 ms of sound: `seconds` of sound per iteration.
void PerTenMilliseconds(benchmark::State& state, double seconds) {
    state.counters["per_10ms_of_sound"] =
        benchmark::Counter(seconds / 0.01, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

// One second of engine sound for the layout in range(0) (cylinders), at 3840 rpm.
void SynthEngineLayer(benchmark::State& state) {
    const kit::sound::EngineLayout layout{static_cast<int>(state.range(0)), 0.5f, 0.5f, 0.4f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::sound::recipe::EngineAt(layout, 3840.0f));
    }
    PerTenMilliseconds(state, 1.0);
}
BENCHMARK(SynthEngineLayer)->Arg(4)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

void SynthScreech(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::sound::recipe::TyreScreech());
    }
    PerTenMilliseconds(state, 1.0);
}
BENCHMARK(SynthScreech)->Unit(benchmark::kMillisecond);

void SynthPurr(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::sound::recipe::Purr());
    }
    PerTenMilliseconds(state, 4.0);
}
BENCHMARK(SynthPurr)->Unit(benchmark::kMillisecond);

void SynthMeow(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kit::sound::recipe::Meow());
    }
    PerTenMilliseconds(state, 0.85);
}
BENCHMARK(SynthMeow)->Unit(benchmark::kMillisecond);

// A scene of `count` looping sources round a listener: engine layers at assorted pitches, a
// few 2D, most placed a few metres to some tens of metres away, each moving a little every
// frame (so Doppler and the voice ranking have work). With `mixed`, OpenAL Soft's loopback
// device mixes them into a sink that keeps nothing.
void Sources(benchmark::State& state, bool mixed) {
    const auto count = static_cast<int>(state.range(0));
    engine::Engine engine(Quiet());
    engine.CreateObject("Ears")->AddComponent<engine::AudioListener>();
    // The loudest sample mixed, to show that the sources were heard.
    int loudest = 0;
    if (mixed) {
        engine.SetAudioOutput(engine::OpenAlOutput::OpenLoopback(
            engine.log(), [&loudest](std::span<const std::int16_t> stereo) {
                for (const std::int16_t s : stereo) {
                    loudest = std::max(loudest, std::abs(static_cast<int>(s)));
                }
            }));
    }
    std::vector<engine::AudioClip> clips;
    for (int i = 0; i < 4; ++i) {
        const float rpm = 960.0f + 1200.0f * static_cast<float>(i);
        clips.push_back({"layer", 0.0f,
                         std::make_shared<engine::AudioSamples>(
                             kit::sound::recipe::EngineAt({4 + 2 * i, 0.3f, 0.4f, 0.3f}, rpm))});
    }
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine.CreateObject("Source" + std::to_string(i));
        const float angle = 0.7f * static_cast<float>(i);
        const float distance = 3.0f + 2.0f * static_cast<float>(i);
        object->transform().SetPosition(
            {distance * std::sin(angle), 0.0f, distance * std::cos(angle)});
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetLoop(true);
        source->SetClip(clips[static_cast<std::size_t>(i) % clips.size()]);
        source->SetPitch(0.6f + 0.05f * static_cast<float>(i % 20));
        source->SetSpatialBlend(i % 8 == 0 ? 0.0f : 1.0f);
        source->SetVolume(0.5f);
        source->Play();
        movers.push_back(&object->transform());
    }
    engine.RunFrame(0.01f); // the clips bound to voices before timing
    for (auto _ : state) {
        for (engine::Transform* mover : movers) {
            mover->Translate({0.05f, 0.0f, 0.0f});
        }
        engine.RunFrame(0.01f);
    }
    PerTenMilliseconds(state, 0.01);
    state.counters["peak"] = static_cast<double>(loudest) / 32767.0;
}

// The frames alone, without an output: the baseline the mix adds to.
void FramesWithoutOutput(benchmark::State& state) {
    Sources(state, false);
}
BENCHMARK(FramesWithoutOutput)->Arg(32)->Unit(benchmark::kMicrosecond);

// 10 ms frames with every source heard: the output's update (ranking, placing, Doppler) and
// OpenAL Soft rendering 480 stereo frames.
void MixSources(benchmark::State& state) {
    Sources(state, true);
}
BENCHMARK(MixSources)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
