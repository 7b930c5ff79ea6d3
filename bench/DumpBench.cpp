// `print prefs` over stores of growing size: the fitted order should stay N (N log N at most,
// for the sort of the entries). The store is unbound, so only the dump is measured.

#include "app/Dump.h"
#include "engine/log/Log.h"
#include "engine/store/PrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void DumpPrefs(benchmark::State& state) {
    engine::Log log;
    log.SetEcho(false);
    engine::PrefStore store(log);
    const auto keys = static_cast<std::int32_t>(state.range(0));
    for (std::int32_t i = 0; i < keys; ++i) {
        store.SetInt("progress.track" + std::to_string(i) + ".best", i);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::DumpPrefs(store));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DumpPrefs)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
