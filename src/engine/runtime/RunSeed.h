#pragma once

#include "engine/runtime/Engine.h"
#include "engine/runtime/Services.h"

#include <cstdint>

namespace engine {

/// The seed of one engine's random draws outside the traffic: the run's seed, which the app
/// sets before the first scene loads. A component that draws at random starts its own
/// `Random` from it when it wakes, so the same seed plays the same again.
struct RunSeed {
    std::uint64_t value = 0;

    static std::uint64_t Of(Engine& engine) { return engine.services().Get<RunSeed>().value; }
    static void Set(Engine& engine, std::uint64_t seed) {
        engine.services().Get<RunSeed>().value = seed;
    }
};

} // namespace engine
