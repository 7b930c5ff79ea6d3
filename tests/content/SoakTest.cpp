// A long session: a scene load every game minute, round the driving scenes with a stop in the
// lobby, each minute driven half on the autopilot and half on random input. Every load's flush
// leaves a sound store file holding what was set before it, and the memory in use stays where
// the first round of scenes left it.
//
// SERPENTINE_SOAK_MINUTES sets the game minutes (default 6, a few seconds of a debug build);
// the `soak` ctest entry plays two hours (docs/testing.md says how to run it).

#include "LobbyPlayFixture.h"
#include "RandomPad.h"

#include "app/StoreIntegrity.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"
#include "game/lobby/ChangeTrafficRank.h"
#include "kit/traffic/Autopilot.h"
#include "kit/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (GCC ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace content::test {
namespace {

constexpr int kDefaultMinutes = 6;
constexpr int kFramesPerMinute = 60 * 60;
/// The driving scenes in turn: the free ride, the summer pass, the winter pass.
constexpr int kRound[] = {1, 3, 4};
constexpr int kRoundMinutes = static_cast<int>(std::size(kRound));
/// What the memory in use may grow by from the first round to the end: far beyond the noise of
/// caches and pools (some KiB), far below what a leak at every load or minute adds up to.
constexpr std::int64_t kGrowthAllowed = std::int64_t{32} << 20;

int SoakMinutes() {
    const char* text = std::getenv("SERPENTINE_SOAK_MINUTES");
    if (text == nullptr || *text == '\0') {
        return kDefaultMinutes;
    }
    const int minutes = std::atoi(text);
    return minutes > 0 ? minutes : kDefaultMinutes;
}

/// Bytes the heap holds for the process now. Under AddressSanitizer, whose quarantine keeps
/// freed memory resident for a while, its own count of live allocations.
std::int64_t MemoryInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
#endif
}

class SoakPlay : public LobbyPlay {
protected:
    void RandomInput(engine::Random& random) { PressRandomPad(engine().input(), random); }
    void ReleaseInput() { ReleasePad(engine().input()); }

    /// The store file as another process would find it now.
    void ExpectStoreHolds(int minute) {
        const std::filesystem::path file = engine().prefs().File();
        ASSERT_EQ(app::test::IntegrityCheck(file), "ok") << "minute " << minute;
        engine::Log log;
        log.SetEcho(false);
        engine::PrefStore reader(log);
        reader.Open(file);
        EXPECT_EQ(reader.GetInt("SoakMinute", -1), minute);
    }
};

TEST_F(SoakPlay, SceneLoadsEveryMinuteKeepTheStoreSoundAndTheMemoryBounded) {
    const int minutes = SoakMinutes();
    Launch({{"SL", 1}, {"LoadingFlag1", 1}, {"FirstRun", 3}, {"Car0", 3}, {"CarID", 0}});
    game::ChangeTrafficRank::AmountTraffic(engine()) = 20;
    engine::Random random(20250301);
    // Each scene holds memory of its own: the end is compared with the same scene's minute in
    // the first round, once everything a first load sets up is there.
    std::int64_t firstRound[kRoundMinutes] = {};
    std::int64_t last = 0;
    for (int minute = 0; minute < minutes && !HasFailure(); ++minute) {
        const int scene = kRound[minute % kRoundMinutes];
        if (minute % kRoundMinutes == 0) {
            Play("load 0\nwait 2\n"); // through the lobby, as a player between sessions
        }
        engine().prefs().SetInt("SoakMinute", minute);
        Play("load " + std::to_string(scene) + "\n");
        ExpectStoreHolds(minute);
        kit::vehicle::VehicleController* car = kit::vehicle::VehicleController::Active(engine());
        ASSERT_NE(car, nullptr) << "scene " << scene;
        auto* autopilot = car->gameObject().AddComponent<kit::traffic::Autopilot>();
        autopilot->settings.lockDistance = 80.0f;
        autopilot->SetEnabled(true);
        for (int frame = 0; frame < kFramesPerMinute; ++frame) {
            if (frame == kFramesPerMinute / 2) {
                autopilot->SetEnabled(false);
            }
            if (frame >= kFramesPerMinute / 2 && frame % 60 == 0) {
                RandomInput(random);
            }
            engine().RunFrame();
        }
        ReleaseInput();
        last = MemoryInUse();
        if (minute < kRoundMinutes) {
            firstRound[minute] = last;
        }
    }
    if (minutes > kRoundMinutes) {
        const std::int64_t growth = last - firstRound[(minutes - 1) % kRoundMinutes];
        EXPECT_LT(growth, kGrowthAllowed) << "the memory in use grew by " << (growth >> 10)
                                          << " KiB over " << minutes << " minutes";
    }
}

} // namespace
} // namespace content::test
