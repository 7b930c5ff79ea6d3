// The game killed outright (SIGKILL, a power cut as far as the store can tell) at random moments
// while a script changes keys and loads scenes: the store file stays a sound database, and
// every key that a scene load flushed before the kill is in it.

#include "BackgroundProcess.h"
#include "StoreIntegrity.h"

#include "engine/log/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 400; // far more than a run gets through before its kill
constexpr int kTrials = 32;
constexpr int kAtOnce = 8;
/// Each printed document closes with "}" at the start of a line.
constexpr const char* kDocumentEnd = "\n}\n";

int RoundValue(int round) {
    return round * 7 + 1;
}

// Each round sets two keys, loads a scene (which flushes them) and prints the store, so that
// the last whole print says which round's keys were on disk by then.
std::string KillScript() {
    const int scenes[] = {0, 2, 0, 1}; // the lobby, the tuning garage, the free ride
    std::string script;
    for (int round = 0; round < kRounds; ++round) {
        script += "set-pref Round" + std::to_string(round) + " int " +
                  std::to_string(RoundValue(round)) + "\nset-pref Round int " +
                  std::to_string(round) + "\nload " + std::to_string(scenes[round % 4]) +
                  "\nprint prefs\nframes 2\n";
    }
    return script;
}

/// The round of the last complete `print prefs` in `out`; -1 when there is none.
int LastPrintedRound(const std::string& out) {
    const std::size_t end = out.rfind(kDocumentEnd);
    if (end == std::string::npos) {
        return -1;
    }
    const std::size_t before = out.rfind("}\n{\n", end);
    const std::size_t start = before == std::string::npos ? 0 : before + 2;
    const nlohmann::json document = nlohmann::json::parse(out.substr(start, end + 3 - start));
    return document.contains("Round") ? document["Round"]["value"].get<int>() : -1;
}

TEST(KilledGame, KeepsASoundStoreWithEveryFlushedKey) {
    const fs::path dir =
        fs::temp_directory_path() / ("serpentine-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "kill.tour";
    std::ofstream(script) << KillScript();

    // A moment is a number of rounds printed (none: from the start, before the store is even
    // opened) and a delay after that, so the kills land all over a run on a slow machine too.
    std::mt19937 random(1337);
    std::uniform_int_distribution<int> roundsFirst(0, 12);
    std::uniform_int_distribution<int> thenMs(0, 40);
    int checked = 0;
    for (int first = 0; first < kTrials; first += kAtOnce) {
        struct Trial {
            fs::path folder;
            int rounds;
            std::chrono::milliseconds delay;
            std::unique_ptr<test::BackgroundProcess> game;
            std::chrono::steady_clock::time_point reached{};
            int status = 0;
        };
        std::vector<Trial> trials;
        for (int i = first; i < first + kAtOnce && i < kTrials; ++i) {
            Trial trial{dir / std::to_string(i), roundsFirst(random),
                        std::chrono::milliseconds(thenMs(random)), nullptr};
            fs::create_directories(trial.folder);
            trial.game = std::make_unique<test::BackgroundProcess>(
                test::HeadlessGame(trial.folder / "data", {"--script", script.string()}),
                trial.folder / "out", trial.folder / "err");
            if (trial.rounds == 0) {
                trial.reached = std::chrono::steady_clock::now();
            }
            trials.push_back(std::move(trial));
        }
        for (std::size_t live = trials.size(); live > 0;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            for (Trial& trial : trials) {
                if (trial.game == nullptr) {
                    continue;
                }
                if (trial.reached == std::chrono::steady_clock::time_point{} &&
                    test::Occurrences(test::ReadFile(trial.folder / "out"), kDocumentEnd) >=
                        trial.rounds) {
                    trial.reached = now;
                }
                if (trial.reached != std::chrono::steady_clock::time_point{} &&
                    now >= trial.reached + trial.delay) {
                    trial.game->Signal(SIGKILL);
                    trial.status = trial.game->Wait();
                    trial.game.reset();
                    --live;
                }
            }
        }
        for (const Trial& trial : trials) {
            SCOPED_TRACE("trial " + trial.folder.filename().string() + ", killed " +
                         std::to_string(trial.delay.count()) + " ms after " +
                         std::to_string(trial.rounds) + " rounds");
            EXPECT_EQ(trial.status, -SIGKILL) << test::ReadFile(trial.folder / "err");
            const int round = LastPrintedRound(test::ReadFile(trial.folder / "out"));
            const fs::path file = trial.folder / "data" / engine::kPrefsFileName;
            if (!fs::exists(file)) {
                EXPECT_EQ(round, -1) << "a flushed round, and no store";
                continue;
            }
            EXPECT_EQ(test::IntegrityCheck(file), "ok");
            engine::Log log;
            log.SetEcho(false);
            engine::PrefStore saved(log);
            saved.Open(file);
            EXPECT_GE(saved.GetInt("Round", -1), round);
            for (int r = 0; r <= round; ++r) {
                ASSERT_EQ(saved.GetInt("Round" + std::to_string(r), -1), RoundValue(r))
                    << "round " << r << " of " << round;
            }
            checked += round >= 0 ? 1 : 0;
        }
    }
    // Most kills land after some rounds were flushed; otherwise the test would check little.
    EXPECT_GE(checked, kTrials / 2);
    fs::remove_all(dir);
}

} // namespace
} // namespace app
